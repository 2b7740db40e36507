#include "blackjack/rules/dealer_endings.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <utility>

#include "blackjack/rules/hand_value.h"

namespace casino::blackjack {
namespace {

// A set of card values packed four bits per value, aces in the lowest bits.
using PackedCards = std::uint64_t;

constexpr PackedCards CardUnit(int index) { return PackedCards{1} << (4 * index); }
constexpr int CountOf(PackedCards cards, int index) { return static_cast<int>(cards >> (4 * index) & 0xF); }

} // namespace

const DealerEndings& DealerEndings::For(int upValue) {
    assert(upValue >= 1 && upValue <= VALUE_COUNT && "DealerEndings: no such up card");
    static const std::array<DealerEndings, VALUE_COUNT> ALL{DealerEndings(1), DealerEndings(2), DealerEndings(3),
                                                            DealerEndings(4), DealerEndings(5), DealerEndings(6),
                                                            DealerEndings(7), DealerEndings(8), DealerEndings(9),
                                                            DealerEndings(10)};
    return ALL[static_cast<std::size_t>(upValue - 1)];
}

DealerEndings::DealerEndings(int upValue) {
    // The dealer's hands that still draw, with the orders that reach each, one card more
    // at each step. A hand's total and softness follow from its cards alone, so orders
    // that reach the same cards merge.
    std::map<PackedCards, std::pair<HandValue, double>> drawing{{0, {AddCardValue({}, upValue), 1.0}}};
    std::array<std::map<std::pair<int, PackedCards>, double>, DEALER_BUST> ended;
    for (int cardCount = 1; !drawing.empty(); ++cardCount) {
        std::map<PackedCards, std::pair<HandValue, double>> next;
        for (const auto& [cards, entry] : drawing) {
            const auto& [hand, orderings] = entry;
            for (int index = 0; index < VALUE_COUNT; ++index) {
                const HandValue after = AddCardValue(hand, index + 1);
                if (cardCount == 1 && after.total == BLACKJACK) {
                    continue; // a natural: the dealer has checked and holds none
                }
                if (IsBust(after)) {
                    continue; // the bust takes whatever the totals leave
                }
                const PackedCards more = cards + CardUnit(index);
                if (DealerIsEnded(after)) {
                    ended[static_cast<std::size_t>(after.total - 17)][{cardCount, more}] += orderings;
                } else {
                    auto& slot = next.try_emplace(more, after, 0.0).first->second;
                    slot.second += orderings;
                }
            }
        }
        drawing.swap(next);
    }

    for (std::size_t outcome = 0; outcome < m_totals.size(); ++outcome) {
        Total& total = m_totals[outcome];
        total.endOfCards.push_back(0);
        for (const auto& [key, orderings] : ended[outcome]) {
            const auto& [cardCount, cards] = key;
            while (static_cast<int>(total.endOfCards.size()) <= cardCount) {
                total.endOfCards.push_back(static_cast<std::uint32_t>(total.orderings.size()));
            }
            total.orderings.push_back(orderings);
            std::uint8_t held = 0;
            for (int index = 0; index < VALUE_COUNT; ++index) {
                const int count = CountOf(cards, index);
                if (count == 0) {
                    continue;
                }
                assert(count < MAX_SAME && "DealerEndings: an ending holds too many cards of one value");
                total.terms.push_back(static_cast<std::uint8_t>(index * MAX_SAME + count));
                int& most = m_maxSame[static_cast<std::size_t>(index)];
                most = std::max(most, count);
                ++held;
            }
            total.termCounts.push_back(held);
            total.endOfCards.back() = static_cast<std::uint32_t>(total.orderings.size());
            m_maxCards = std::max(m_maxCards, cardCount);
        }
    }
    for (Total& total : m_totals) {
        while (static_cast<int>(total.endOfCards.size()) <= m_maxCards) {
            total.endOfCards.push_back(static_cast<std::uint32_t>(total.orderings.size()));
        }
    }
}

void DealerEndings::Chances(const ShoeCounts& shoe, int shoeSize, int first, int last, double* chances) const {
    // falling[index * MAX_SAME + m]: the orders of drawing m given cards of a value from
    // its count, count * (count - 1) * ... (zero once the shoe runs out of that value).
    std::array<double, VALUE_COUNT * MAX_SAME> falling{};
    for (int index = 0; index < VALUE_COUNT; ++index) {
        const int count = shoe[static_cast<std::size_t>(index)];
        double product = 1.0;
        falling[static_cast<std::size_t>(index * MAX_SAME)] = product;
        for (int taken = 1; taken <= m_maxSame[static_cast<std::size_t>(index)]; ++taken) {
            product *= std::max(count - taken + 1, 0);
            falling[static_cast<std::size_t>(index * MAX_SAME + taken)] = product;
        }
    }
    // inverse[k]: one over the orders of drawing k given cards from the whole shoe. An
    // ending of more cards than the shoe holds cannot happen and is left out.
    const int usable = std::min(m_maxCards, shoeSize);
    std::array<double, 32> inverse{};
    assert(m_maxCards < static_cast<int>(inverse.size()));
    double product = 1.0;
    for (int cardCount = 1; cardCount <= usable; ++cardCount) {
        product *= shoeSize - cardCount + 1;
        inverse[static_cast<std::size_t>(cardCount)] = 1.0 / product;
    }

    assert(first >= 0 && last <= DEALER_BUST);
    for (int outcome = first; outcome < last; ++outcome) {
        const Total& total = m_totals[static_cast<std::size_t>(outcome)];
        double chance = 0.0;
        std::size_t ending = 0;
        std::size_t term = 0;
        for (int cardCount = 1; cardCount <= usable; ++cardCount) {
            double sum = 0.0;
            const std::size_t end = total.endOfCards[static_cast<std::size_t>(cardCount)];
            for (; ending < end; ++ending) {
                double orders = total.orderings[ending];
                for (int held = total.termCounts[ending]; held > 0; --held) {
                    orders *= falling[total.terms[term++]];
                }
                sum += orders;
            }
            chance += sum * inverse[static_cast<std::size_t>(cardCount)];
        }
        chances[outcome] = chance;
    }
}

} // namespace casino::blackjack
