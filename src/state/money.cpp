/*
 * Turns signed 64-bit amounts into grouped decimal text. Both public functions write the minus
 * sign themselves and then work on the unsigned magnitude, so the digit code never meets a
 * negative number.
 */
#include "state/money.h"

#include <array>

namespace casino {

namespace {

// The magnitude of a signed amount. Going through unsigned arithmetic keeps the most
// negative 64-bit value well defined.
std::uint64_t Magnitude(std::int64_t value) {
    // For -5 the bits are 2^64 - 5; inverting gives 4 and adding 1 gives 5. The lowest value gives
    // 2^63, which only the unsigned type can hold.
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? ~bits + 1U : bits;
}

void AppendGrouped(std::string& out, std::uint64_t value) {
    // 20 digits and 6 commas are enough for any 64-bit magnitude.
    std::array<char, 32> reversed{};
    std::size_t length = 0;
    int digitsInGroup = 0;
    do {
        // A comma is written only when another digit follows, so 123 gets none. Digits come out
        // last first: 1234 is held as "432,1" and then read backwards.
        if (digitsInGroup == 3) {
            reversed[length++] = ',';
            digitsInGroup = 0;
        }
        reversed[length++] = static_cast<char>('0' + value % 10U);
        value /= 10U;
        ++digitsInGroup;
    } while (value != 0U);
    while (length > 0) {
        out.push_back(reversed[--length]);
    }
}

} // namespace

std::string FormatGrouped(std::int64_t value) {
    std::string text;
    if (value < 0) {
        text.push_back('-');
    }
    AppendGrouped(text, Magnitude(value));
    return text;
}

std::string FormatMoney(std::int64_t amount, MoneyStyle style) {
    const std::uint64_t magnitude = Magnitude(amount);
    std::string text;
    if (amount < 0) {
        text.push_back('-');
    }
    switch (style) {
    case MoneyStyle::WholeNumber:
        AppendGrouped(text, magnitude);
        return text;
    case MoneyStyle::DollarsWithSign:
        text.push_back('$');
        break;
    case MoneyStyle::DollarsWithoutSign:
        break;
    }
    AppendGrouped(text, magnitude / 100U);
    // Both digits are always written: -5 cents in DollarsWithSign gives "-$0.05".
    const auto cents = static_cast<unsigned>(magnitude % 100U);
    text.push_back('.');
    text.push_back(static_cast<char>('0' + cents / 10U));
    text.push_back(static_cast<char>('0' + cents % 10U));
    return text;
}

} // namespace casino
