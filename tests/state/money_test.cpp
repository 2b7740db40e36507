/*
 * Checks how amounts of money, chip values and credits are turned into text. Amounts are 64-bit
 * counts of cents; a table of cases runs each one through the three money styles, including both
 * ends of the 64-bit range. The denomination tests follow a chip unit to its value in cents and
 * from there to its label, and the credit tests divide a balance by that value.
 */
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "state/denomination.h"
#include "state/money.h"

namespace casino {
namespace {

// One amount in cents with the text expected in each style. The whole-number style prints the
// cents themselves, so 1234 is "$12.34" in one column and "1,234" in another.
struct MoneyCase {
    std::int64_t amount;
    std::string withSign;
    std::string withoutSign;
    std::string whole;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of MoneyCase. A
// failing case is then shown by its amount instead of its raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* out) { *out << c.amount; }

class MoneyFormatting : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyFormatting, WritesAllThreeStyles) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(FormatMoney(c.amount, MoneyStyle::DollarsWithSign), c.withSign);
    EXPECT_EQ(FormatMoney(c.amount, MoneyStyle::DollarsWithoutSign), c.withoutSign);
    EXPECT_EQ(FormatMoney(c.amount, MoneyStyle::WholeNumber), c.whole);
}

// The cases sit where the text changes shape: below ten cents, where a zero is padded in, at one
// dollar, and where a comma first appears. A minus goes before the dollar sign. The smallest
// 64-bit value has no positive counterpart in its type, so code that simply negates the amount
// would overflow on the last case.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFormatting,
    ::testing::Values(MoneyCase{0, "$0.00", "0.00", "0"}, MoneyCase{5, "$0.05", "0.05", "5"},
                      MoneyCase{10, "$0.10", "0.10", "10"}, MoneyCase{99, "$0.99", "0.99", "99"},
                      MoneyCase{100, "$1.00", "1.00", "100"}, MoneyCase{1234, "$12.34", "12.34", "1,234"},
                      MoneyCase{99999, "$999.99", "999.99", "99,999"},
                      MoneyCase{100000, "$1,000.00", "1,000.00", "100,000"},
                      MoneyCase{123456789, "$1,234,567.89", "1,234,567.89", "123,456,789"},
                      MoneyCase{-5, "-$0.05", "-0.05", "-5"},
                      MoneyCase{-123456, "-$1,234.56", "-1,234.56", "-123,456"},
                      MoneyCase{-1234, "-$12.34", "-12.34", "-1,234"},
                      MoneyCase{std::numeric_limits<std::int64_t>::max(), "$92,233,720,368,547,758.07",
                                "92,233,720,368,547,758.07", "9,223,372,036,854,775,807"},
                      MoneyCase{std::numeric_limits<std::int64_t>::min(), "-$92,233,720,368,547,758.08",
                                "-92,233,720,368,547,758.08", "-9,223,372,036,854,775,808"}));

// Zero keeps the dollar sign and both 1 and 2 hide it, so the argument is more than a 0 or 1 flag.
// Commas and cents stay either way.
TEST(MoneyStyles, DollarHideDropsOnlyTheSign) {
    EXPECT_EQ(FormatMoney(123456, DollarHideStyle(0)), "$1,234.56");
    EXPECT_EQ(FormatMoney(123456, DollarHideStyle(1)), "1,234.56");
    EXPECT_EQ(FormatMoney(123456, DollarHideStyle(2)), "1,234.56");
}

TEST(Grouping, PutsACommaBetweenEachGroupOfThree) {
    EXPECT_EQ(FormatGrouped(0), "0");
    EXPECT_EQ(FormatGrouped(999), "999");
    EXPECT_EQ(FormatGrouped(1000), "1,000");
    EXPECT_EQ(FormatGrouped(1000000), "1,000,000");
    EXPECT_EQ(FormatGrouped(-1000), "-1,000");
}

TEST(Denominations, TableValuesAndLabels) {
    // Units count from 1. Labels are in dollars: decimals below one dollar, whole dollars from 100
    // cents, then K and M, so 100000 cents are 1000 dollars and read "1K".
    struct Row {
        int chipUnit;
        std::int64_t cents;
        const char* label;
    };
    const Row rows[] = {{1, 1, "0.01"},         {2, 5, "0.05"},         {3, 25, "0.25"},
                        {4, 100, "1"},          {5, 500, "5"},          {6, 2500, "25"},
                        {7, 10000, "100"},      {8, 50000, "500"},      {9, 100000, "1K"},
                        {10, 500000, "5K"},     {11, 1000000, "10K"},   {12, 2500000, "25K"},
                        {13, 5000000, "50K"},   {14, 10000000, "100K"}, {15, 50000000, "500K"},
                        {16, 100000000, "1M"}};
    for (const Row& row : rows) {
        EXPECT_EQ(ChipUnitCents(row.chipUnit), row.cents) << "ChipUnit " << row.chipUnit;
        EXPECT_EQ(ChipUnitLabel(row.cents), row.label) << "ChipUnit " << row.chipUnit;
    }
}

TEST(Denominations, OutsideTheTableCountsAsOneCentAndLabelsOne) {
    // The values lie just below the table, just past its last unit 16, and far beyond it; each
    // must fall back to one cent.
    for (const int chipUnit : {0, -1, 17, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(ChipUnitCents(chipUnit), 1) << chipUnit;
    }
    // The label needs an exact match, not the nearest row: 1000 cents lie between the rows for 500
    // and 2500 and still give "1".
    for (const std::int64_t cents : {0L, 2L, 7L, 99L, 1000L, -100L}) {
        EXPECT_EQ(ChipUnitLabel(cents), "1") << cents;
    }
}

// The division drops the remainder: 123456 cents at unit 4, worth 100 cents, give 1234, and a
// balance one cent short of unit 16 gives 0. Unit 0 is outside the table and counts as one cent,
// so 2500 stays 2500. The credit text has no commas.
TEST(Credits, AreTheBalanceDividedByTheDenomination) {
    EXPECT_EQ(CreditsText(123456, 4), "CREDIT 1234");
    EXPECT_EQ(CreditsText(123456, 1), "CREDIT 123456");
    EXPECT_EQ(CreditsText(99999999, 16), "CREDIT 0");
    EXPECT_EQ(CreditsText(100000000, 16), "CREDIT 1");
    EXPECT_EQ(CreditsText(2500, 0), "CREDIT 2500");
    EXPECT_EQ(CreditCount(2499, 6), 0);
}

} // namespace
} // namespace casino
