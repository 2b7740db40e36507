/*
 * Looks packs up in STORE_PACKS by button or product and turns credits and sale deadlines into the
 * numbers and texts the store uses.
 */
#include "services/store_packs.h"

#include <cmath>

#include <fmt/format.h>

#include "state/money.h"

namespace casino {

const StorePack* StorePackOfButton(std::string_view buttonName) {
    for (const StorePack& pack : STORE_PACKS) {
        if (pack.buttonName == buttonName) {
            return &pack;
        }
    }
    return nullptr;
}

const StorePack* StorePackOfProduct(std::string_view productId) {
    for (const StorePack& pack : STORE_PACKS) {
        if (pack.productId == productId) {
            return &pack;
        }
    }
    return nullptr;
}

std::int64_t PackCredits(const StorePack& pack, int multiplier) { return pack.credits * multiplier; }

std::string PackLogText(const StorePack& pack, std::int64_t credits) {
    // The format comes from the table at run time, hence fmt::runtime; the first pack's text has
    // no {2}, and the spare argument is ignored.
    return fmt::format(fmt::runtime(pack.logText), credits, 0, 0);
}

std::string PackAmountText(std::int64_t credits, int dollarHide) {
    return FormatMoney(credits, DollarHideStyle(dollarHide));
}

std::int64_t SaleDeadline::SecondsLeft(double now) const {
    if (!IsRunning(now)) {
        return 0;
    }
    // A deadline at 100.0 seen at 97.4 leaves 2.6 seconds and gives 3.
    return static_cast<std::int64_t>(std::ceil(*m_endsAt - now));
}

} // namespace casino
