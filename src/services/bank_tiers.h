#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace casino {

// The bank's four in-app products. Each break of the pot advances the bank's step on the
// server, and the step picks the product (and so the price) of the next break.
inline constexpr std::string_view ID_BANK_ITEM_01 = "com.halvern.vp.bank_item1";
inline constexpr std::string_view ID_BANK_ITEM_02 = "com.halvern.vp.bank_item2";
inline constexpr std::string_view ID_BANK_ITEM_03 = "com.halvern.vp.bank_item3";
inline constexpr std::string_view ID_BANK_ITEM_04 = "com.halvern.vp.bank_item4";

// One tier: the product, the price the scene shows for it (a fixed text, not a price read
// from the purchase service) and how the purchase is written to the server's purchase
// log. `logText` holds "{0}", which is filled with the pot in cents.
struct BankTier {
    std::string_view productId;
    std::string_view priceText;
    std::string_view logName;
    std::string_view logText;
};

inline constexpr std::array<BankTier, 4> BANK_TIERS{{
    {ID_BANK_ITEM_01, "$2.99", "BANK_01", "$2.99:AddBankCash({0})"},
    {ID_BANK_ITEM_02, "$5.99", "BANK_02", "$5.99:AddBankCash({0})"},
    {ID_BANK_ITEM_03, "$11.99", "BANK_03", "$11.99:AddBankCash({0})"},
    {ID_BANK_ITEM_04, "$19.99", "BANK_04", "$19.99:AddBankCash({0})"},
}};

// The tier of a bank step: 0 to 2 have their own, 3 and above share the last one, and a
// negative step has none (nullptr).
const BankTier* BankTierOf(int bankStep);

// The tier whose product has this identifier; nullptr for any other product.
const BankTier* BankTierOfProduct(std::string_view productId);

// The tier's purchase log text for a pot of `amount` cents, written as a plain decimal
// number: "$2.99:AddBankCash(123456)".
std::string BankPurchaseLogText(const BankTier& tier, std::int64_t amount);

} // namespace casino
