#pragma once

#include <cstdint>
#include <string>

namespace casino {

// The three ways an amount of money is written on screen. Every amount is a signed
// count of cents; each screen names the style it uses.
enum class MoneyStyle {
    // "$1,234,567.89": dollars with a sign, grouped by thousands, and two cent digits.
    DollarsWithSign,
    // "1,234,567.89": the same without the dollar sign.
    DollarsWithoutSign,
    // "1,234": the amount itself, grouped, with no division by 100.
    WholeNumber,
};

// The style of the bank's pot and the store's prices: dollars with their sign while the
// server shows dollar amounts (`DOLLAR_HIDE` 0), without it otherwise.
constexpr MoneyStyle DollarHideStyle(int dollarHide) {
    return dollarHide == 0 ? MoneyStyle::DollarsWithSign : MoneyStyle::DollarsWithoutSign;
}

// Writes `amount` in `style`. A negative amount gets a leading "-" in front of
// everything else ("-$1,234.56", "-1,234.56", "-1,234").
std::string FormatMoney(std::int64_t amount, MoneyStyle style);

// Writes `value` with a comma between each group of three digits and at least one
// digit ("0", "1,234", "-1,234").
std::string FormatGrouped(std::int64_t value);

} // namespace casino
