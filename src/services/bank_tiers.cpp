/*
 * Looks up bank tiers in the fixed table by step or product, and fills in a tier's log text.
 */
#include "services/bank_tiers.h"

#include <fmt/format.h>

namespace casino {

const BankTier* BankTierOf(int bankStep) {
    if (bankStep < 0) {
        return nullptr;
    }
    const auto last = BANK_TIERS.size() - 1;
    // Negative steps must be gone by now: cast to size_t they would turn huge and pick the last
    // tier.
    const auto index = static_cast<std::size_t>(bankStep) < last ? static_cast<std::size_t>(bankStep) : last;
    return &BANK_TIERS[index];
}

const BankTier* BankTierOfProduct(std::string_view productId) {
    for (const BankTier& tier : BANK_TIERS) {
        if (tier.productId == productId) {
            return &tier;
        }
    }
    return nullptr;
}

std::string BankPurchaseLogText(const BankTier& tier, std::int64_t amount) {
    return fmt::format(fmt::runtime(tier.logText), amount);
}

} // namespace casino
