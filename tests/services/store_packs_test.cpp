// The store's packs: what each gives in and out of a sale, its log text and its amount
// text, and the sale kept as a deadline.

#include <gtest/gtest.h>

#include "services/store_packs.h"

namespace casino {
namespace {

// Each row goes through both lookups, and they must return the same pack object, not just equal
// ones.
TEST(StorePacks, EachPackGivesItsCreditsAndLogsThem) {
    struct Case {
        int m_item;
        int m_multiplier;
        std::int64_t m_credits;
        const char* m_log;
        // Amounts count in cents, so 120'000 credits read "$1,200.00".
        const char* m_amount; // with dollars shown
    };
    // A row with multiplier 2 doubles the credits but not the price in the log: item 1 gives
    // 120'000 or 240'000, both logged under $1.99.
    const Case cases[] = {
        {1, 1, 120'000, "$1.99:(120000)-Lv(0)-Extra(0)", "$1,200.00"},
        {1, 2, 240'000, "$1.99:(240000)-Lv(0)-Extra(0)", "$2,400.00"},
        {2, 1, 450'000, "$4.99:(450000)-Lv(0)-Extra(0)", "$4,500.00"},
        {3, 2, 2'100'000, "$9.99:(2100000)-Lv(0)-Extra(0)", "$21,000.00"},
        {4, 1, 4'500'000, "$29.99:(4500000)-Lv(0)-Extra(0)", "$45,000.00"},
        {5, 2, 20'000'000, "$49.99:(20000000)-Lv(0)-Extra(0)", "$200,000.00"},
        {6, 1, 36'000'000, "$99.99:(36000000)-Lv(0)-Extra(0)", "$360,000.00"},
        {6, 2, 72'000'000, "$99.99:(72000000)-Lv(0)-Extra(0)", "$720,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.m_item << " x" << c.m_multiplier);
        const StorePack* pack = StorePackOfButton("Button Item" + std::to_string(c.m_item));
        // The pack is dereferenced from here on, so a null result has to end the test.
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->item, c.m_item);
        EXPECT_EQ(StorePackOfProduct(pack->productId), pack);
        EXPECT_EQ(pack->logName, "CASH_0" + std::to_string(c.m_item));
        const std::int64_t credits = PackCredits(*pack, c.m_multiplier);
        EXPECT_EQ(credits, c.m_credits);
        // PackLogText gets the credits after the multiplier, so the log records what was really
        // given.
        EXPECT_EQ(PackLogText(*pack, credits), c.m_log);
        EXPECT_EQ(PackAmountText(credits, 0), c.m_amount);
        EXPECT_EQ(PackAmountText(credits, 1), std::string(c.m_amount).substr(1)) << "no \"$\" with DOLLAR_HIDE";
    }
    // An unknown button or product yields nullptr, not a default pack.
    EXPECT_EQ(StorePackOfButton("Button Item7"), nullptr);
    EXPECT_EQ(StorePackOfButton("m_ButtonExit"), nullptr);
    EXPECT_EQ(StorePackOfProduct("com.halvern.vp.bank_item1"), nullptr);
}

TEST(SaleDeadline, RunsUntilItsEndOnTheClock) {
    // A default deadline is never running, even at clock zero.
    const SaleDeadline none{};
    EXPECT_FALSE(none.IsRunning(0.0));
    EXPECT_EQ(none.Multiplier(0.0), 1);
    EXPECT_EQ(none.SecondsLeft(0.0), 0);

    const SaleDeadline sale{100.0};
    EXPECT_TRUE(sale.IsRunning(40.0));
    EXPECT_EQ(sale.Multiplier(40.0), 2);
    EXPECT_EQ(sale.SecondsLeft(40.0), 60);
    // The 0.8 seconds left are rounded up.
    EXPECT_EQ(sale.SecondsLeft(99.2), 1) << "the last second reads 1";
    // The end is exclusive: at exactly 100.0 the multiplier is already back to 1.
    EXPECT_FALSE(sale.IsRunning(100.0));
    EXPECT_EQ(sale.Multiplier(100.0), 1);
    // Past the end the count stays at 0 and does not go negative.
    EXPECT_EQ(sale.SecondsLeft(5000.0), 0);
}

} // namespace
} // namespace casino
