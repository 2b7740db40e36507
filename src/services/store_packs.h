#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace casino {

// The store's six packs of credits. The price texts are fixed texts of the store, not
// prices read from the purchase service; `credits` is what a pack gives outside a sale,
// in cents. `logText` is how a purchase is written to the server's purchase log: "{0}" is
// the credits actually given and "{1}" and "{2}" are always 0.
struct StorePack {
    int item;
    std::string_view buttonName;
    std::string_view productId;
    std::string_view priceText;
    std::int64_t credits;
    std::string_view logName;
    std::string_view logText;
};

inline constexpr std::array<StorePack, 6> STORE_PACKS{{
    {1, "Button Item1", "com.halvern.vp.cash_item1", "US $1.99", 120'000, "CASH_01", "$1.99:({0})-Lv({1})-Extra(0)"},
    {2, "Button Item2", "com.halvern.vp.cash_item2", "US $4.99", 450'000, "CASH_02", "$4.99:({0})-Lv({1})-Extra({2})"},
    {3, "Button Item3", "com.halvern.vp.cash_item3", "US $9.99", 1'050'000, "CASH_03",
     "$9.99:({0})-Lv({1})-Extra({2})"},
    {4, "Button Item4", "com.halvern.vp.cash_item4", "US $29.99", 4'500'000, "CASH_04",
     "$29.99:({0})-Lv({1})-Extra({2})"},
    {5, "Button Item5", "com.halvern.vp.cash_item5", "US $49.99", 10'000'000, "CASH_05",
     "$49.99:({0})-Lv({1})-Extra({2})"},
    {6, "Button Item6", "com.halvern.vp.cash_item6", "US $99.99", 36'000'000, "CASH_06",
     "$99.99:({0})-Lv({1})-Extra({2})"},
}};

// Every pack gives this many times its credits while the server's sale runs.
inline constexpr int SALE_MULTIPLIER = 2;

// The pack of an item button ("Button Item3") or of a product; nullptr for anything else.
const StorePack* StorePackOfButton(std::string_view buttonName);
const StorePack* StorePackOfProduct(std::string_view productId);

// The credits a purchase of the pack gives at `multiplier` (1, or 2 during a sale).
std::int64_t PackCredits(const StorePack& pack, int multiplier);

// The purchase log text for `credits` given: "$99.99:(72000000)-Lv(0)-Extra(0)".
std::string PackLogText(const StorePack& pack, std::int64_t credits);

// The amount a pack button shows for `credits`: "$1,200.00" while the server shows dollar
// amounts (`dollarHide` 0), "1,200.00" beside the credit mark otherwise.
std::string PackAmountText(std::int64_t credits, int dollarHide);

// The store's sale, kept as the moment it ends on a monotonic clock (seconds of the
// engine's clock), so that time spent outside the store counts as well. No deadline
// means no sale.
struct SaleDeadline {
    std::optional<double> m_endsAt;

    bool IsRunning(double now) const { return m_endsAt && now < *m_endsAt; }
    // Whole seconds left, rounded up so that the last second reads 1 and not 0.
    std::int64_t SecondsLeft(double now) const;
    int Multiplier(double now) const { return IsRunning(now) ? SALE_MULTIPLIER : 1; }
};

} // namespace casino
