/*
 * Values a hold of a video poker hand over a whole round by exact enumeration rather than
 * sampling. Value checks its input, then Walk grades each possible set of new cards once and adds
 * it to two tables, one for the main hand and one for an extra hand. Combine reads those tables to
 * work out the double pay, so it must follow a Walk that finished for the same cards and mask.
 * RankHolds repeats this for the 32 masks and sorts them. The tables are members that each Walk
 * overwrites, so one object cannot serve two calls at once.
 */
#include "poker/analysis/multi_hand_values.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_weights.h"

namespace casino::analysis {

namespace {

constexpr int kOrdinaryCards = 52;
// How many final hands the walk grades between two looks at the cancel flag: a few
// milliseconds of work, so that a cancelled walk ends within a frame.
constexpr std::int64_t kCancelCheckEvery = 1 << 14;
// The lucky cards: 52 choices of the first, then 4 suits of the 12 other ranks.
constexpr long double kLuckyPairs = 52.0L * 48.0L;

// The deal of one extra hand, slot by slot, as the joker deck of DeckModel::kGame fills it:
// each slot takes one of the cards still allowed, every ordinary card weighing 1 and the
// joker 4 until it has been dealt. The hold is then copied in, and a card dealt at a released
// position that repeats a held card is replaced from the ordinary cards outside the hand and
// the deal, or by the joker while the hand holds none.
struct ExtraDeal {
    // Bit i is set when position i is released, that is, when the extra hand keeps its own dealt
    // card there.
    unsigned released = 0;
    // Number of ordinary cards copied in from the main hand. Only the count matters, since the
    // chance does not depend on which cards they are.
    int held = 0;

    // Recurses over the five slots and returns the chance that the finished hand has the joker.
    // jokerDealt says the joker has left the deck, jokerKept that it landed on a released position
    // and so survives the copy. heldDealt counts dealt cards that belong to the hold, and repeats
    // counts those at released positions, which must be replaced. With at most three branches a
    // slot there are at most 243 paths.
    long double JokerChanceFrom(const int slot, const bool jokerDealt, const bool jokerKept, const int ordinaryDealt,
                                const int heldDealt, const int repeats) const {
        if (slot == kHandSize) {
            if (jokerKept) {
                return 1;
            }
            // Cards dealt at held positions are overwritten, yet still count as dealt here and
            // cannot be refills. With four cards held and one of them dealt at the released
            // position, the other four dealt cards leave 52 - 4 - 4 = 44 ordinary cards, so the
            // joker comes with chance 1 - 44/48 = 1/12.
            const int left = kOrdinaryCards - held - (ordinaryDealt - heldDealt);
            long double noJoker = 1;
            // Multiplies the chances that each refill misses the joker. A joker dealt at a held
            // position was overwritten, so it can still come as a refill; that is why jokerDealt
            // plays no part here.
            for (int refill = 0; refill < repeats; ++refill) {
                noJoker *= static_cast<long double>(left - refill) / static_cast<long double>(left - refill + kJokerWeight);
            }
            return 1 - noJoker;
        }
        const bool atReleased = (released >> static_cast<unsigned>(slot) & 1U) != 0;
        // Total weight left in the deck: 56 for the first slot, then one less for each ordinary
        // card dealt and four less once the joker is out. The three branches below split this
        // weight between them, so their chances sum to 1.
        const auto weight = static_cast<long double>(kOrdinaryCards - ordinaryDealt + (jokerDealt ? 0 : kJokerWeight));
        long double chance = 0;
        if (!jokerDealt) {
            chance += kJokerWeight / weight *
                      JokerChanceFrom(slot + 1, true, jokerKept || atReleased, ordinaryDealt, heldDealt, repeats);
        }
        const int heldLeft = held - heldDealt;
        if (heldLeft > 0) {
            // A held card dealt at a held position is simply overwritten and needs no refill; only
            // one at a released position adds a repeat.
            chance += heldLeft / weight * JokerChanceFrom(slot + 1, jokerDealt, jokerKept, ordinaryDealt + 1,
                                                          heldDealt + 1, repeats + (atReleased ? 1 : 0));
        }
        const int others = kOrdinaryCards - held - (ordinaryDealt - heldDealt);
        chance += others / weight *
                  JokerChanceFrom(slot + 1, jokerDealt, jokerKept, ordinaryDealt + 1, heldDealt, repeats);
        return chance;
    }
};

// Looks at the five position bits only, so stray higher bits cannot push a count past five.
int Kept(const unsigned mask) { return BitCount(mask & 31U); }

// The cards as analysis cards when they are five distinct cards of a deck of `deckCards`.
bool IsHand(const FiveCards& cards, const int deckCards) {
    // Later code uses the cards as indexes into 53-entry arrays, so the range check has to pass
    // before any of that runs. A duplicate would also upset the pool sizes that the chances are
    // built on.
    for (std::size_t slot = 0; slot < cards.size(); ++slot) {
        if (cards[slot] < 0 || cards[slot] >= deckCards) {
            return false;
        }
        for (std::size_t earlier = 0; earlier < slot; ++earlier) {
            if (cards[earlier] == cards[slot]) {
                return false;
            }
        }
    }
    return true;
}

// The order of the arguments matters: (3, 10) gives 169 but (10, 3) gives 533, and only the first
// is ever filled. The factor 53 must stay equal to kCards, which sizes the pair tables.
std::size_t PairIndex(const int low, const int high) {
    return static_cast<std::size_t>(low) * 53U + static_cast<std::size_t>(high);
}

// An exponent of 0 gives 1 even for base 0. Combine relies on this: when there are no other hands,
// a card is certainly missing from all of them.
long double Power(const long double base, const int exponent) {
    long double value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= base;
    }
    return value;
}

} // namespace

long double ExtraHandJokerChance(const unsigned releasedMask) {
    const ExtraDeal deal{.released = releasedMask & 31U, .held = kHandSize - Kept(releasedMask)};
    return deal.JokerChanceFrom(0, false, false, 0, 0, 0);
}

MultiHandValues::HandSums::HandSums()
    : cardChance(kCards), cardPay(kCards), pairChance(static_cast<std::size_t>(kCards * kCards)),
      pairPay(static_cast<std::size_t>(kCards * kCards)) {}

// Zeroes the tables in place, so the 53 x 53 pair tables are not allocated again for each hold.
void MultiHandValues::HandSums::Clear() {
    pay = 0;
    std::fill(cardChance.begin(), cardChance.end(), 0.0);
    std::fill(cardPay.begin(), cardPay.end(), 0.0);
    std::fill(pairChance.begin(), pairChance.end(), 0.0);
    std::fill(pairPay.begin(), pairPay.end(), 0.0);
}

MultiHandValues::MultiHandValues(GameDefinition game, const int bet) : m_game(std::move(game)) {
    // A bet outside 1 to 5 is pulled to the nearer end before it becomes a column, so 0 reads
    // column 0 and 9 reads column 4.
    const auto column = static_cast<std::size_t>(std::clamp(bet, 1, 5) - 1);
    for (std::size_t row = 0; row < m_game.rows.size() && row < m_rowPay.size(); ++row) {
        m_rowPay[row] = m_game.rows[row].credits[column];
    }
}

// Fills m_main and m_extra for one hold. It expects cards that passed IsHand and a mask below 32.
// On false the sums cover only part of the sets and must not be read.
bool MultiHandValues::Walk(const FiveCards& dealt, const unsigned mask, const std::atomic<bool>* cancel) {
    m_main.Clear();
    m_extra.Clear();
    const bool jokerDeck = m_game.DeckCards() == kCards;
    const int kept = Kept(mask);
    const int drawn = kHandSize - kept;

    FiveCards hand{};
    bool heldJoker = false;
    bool dealtJoker = false;
    std::array<bool, kCards> held{};
    std::array<bool, kCards> discarded{};
    int slot = 0;
    for (std::size_t position = 0; position < dealt.size(); ++position) {
        const int card = dealt[position];
        dealtJoker = dealtJoker || card == kJokerCard;
        if ((mask >> position & 1U) != 0) {
            // Held cards are packed at the front of the hand and new cards follow them, so the
            // grader does not see the cards in their dealt positions.
            hand[static_cast<std::size_t>(slot++)] = card;
            held[static_cast<std::size_t>(card)] = true;
            heldJoker = heldJoker || card == kJokerCard;
        } else if (card != kJokerCard) {
            // A discarded joker may come back to the main hand; a discarded ordinary card never.
            discarded[static_cast<std::size_t>(card)] = true;
        }
    }
    // The pool leaves out held cards but keeps the discards, since an extra hand may contain a
    // card the main hand threw away. It is in ascending order, and so is each set drawn from it,
    // which puts the lower card first in the pair tables.
    std::array<int, kCards> pool{};
    int poolSize = 0;
    for (int card = 0; card < m_game.DeckCards(); ++card) {
        if (!held[static_cast<std::size_t>(card)]) {
            pool[static_cast<std::size_t>(poolSize++)] = card;
        }
    }

    // The chance of one particular set of new cards, without and with the joker among them.
    long double extraPlain = 0;
    long double extraJoker = 0;
    long double mainPlain = 0;
    long double mainJoker = 0;
    // Without a joker each set of one size is equally likely. Keeping three of 52 cards, an extra
    // hand has C(49, 2) = 1,176 sets, while the main hand, which cannot redraw its two discards,
    // has C(47, 2) = 1,081.
    if (!jokerDeck) {
        extraPlain = 1.0L / static_cast<long double>(Binomial(poolSize, drawn));
        mainPlain = 1.0L / static_cast<long double>(Binomial(kOrdinaryCards - kHandSize, drawn));
    } else if (heldJoker) {
        // With the joker held, the pool has only ordinary cards and the draw is uniform again. The
        // main hand draws from the 48 cards of 53 that it was not dealt.
        extraPlain = 1.0L / static_cast<long double>(Binomial(poolSize, drawn));
        mainPlain = 1.0L / static_cast<long double>(Binomial(kOrdinaryCards + 1 - kHandSize, drawn));
    } else {
        const long double joker = ExtraHandJokerChance(~mask & 31U);
        const int ordinary = poolSize - 1;
        // Spreads the chance of no joker evenly over the sets without it, and the chance of the
        // joker over the choices of the other drawn - 1 cards. Drawing one card to four held, each
        // of 48 ordinary cards gets (1 - joker) / 48 and the joker gets its whole chance. The test
        // on drawn avoids a binomial with -1 when nothing is drawn.
        extraPlain = (1 - joker) / static_cast<long double>(Binomial(ordinary, drawn));
        extraJoker = drawn > 0 ? joker / static_cast<long double>(Binomial(ordinary, drawn - 1)) : 0;
        // The main hand draws from the ordinary cards it was not dealt and the joker.
        const int left = kOrdinaryCards - kHandSize + (dealtJoker ? 1 : 0);
        mainPlain = ChanceWithoutJoker(left, drawn);
        mainJoker = ChanceWithJoker(left, drawn);
    }

    std::array<int, kHandSize> index{};
    for (int i = 0; i < drawn; ++i) {
        index[static_cast<std::size_t>(i)] = i;
    }
    std::int64_t walked = 0;
    // Steps through the sets in lexicographic order, at most C(53, 5) = 2,869,685 of them. With
    // nothing drawn the body still runs once, grading the held five.
    for (;;) {
        bool hasJoker = false;
        bool mainCanDraw = true;
        for (int i = 0; i < drawn; ++i) {
            const int card = pool[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
            hand[static_cast<std::size_t>(kept + i)] = card;
            hasJoker = hasJoker || card == kJokerCard;
            // A set with one of the main hand's discards gets main chance 0 but is still graded,
            // because extra hands can hold it. One walk thus serves both kinds of hand.
            mainCanDraw = mainCanDraw && (card == kJokerCard || !discarded[static_cast<std::size_t>(card)]);
        }
        const int row = m_game.grade(hand);
        // A negative row is a hand that pays nothing; its chance must still be added below, as it
        // may hold a lucky card that doubles the other hands.
        const auto pay = static_cast<double>(row >= 0 ? m_rowPay[static_cast<std::size_t>(row)] : 0);
        const auto extraChance = static_cast<double>(hasJoker ? extraJoker : extraPlain);
        const auto mainChance = mainCanDraw ? static_cast<double>(hasJoker ? mainJoker : mainPlain) : 0.0;
        m_extra.pay += static_cast<long double>(extraChance * pay);
        m_main.pay += static_cast<long double>(mainChance * pay);
        for (int i = 0; i < drawn; ++i) {
            const int first = hand[static_cast<std::size_t>(kept + i)];
            // The joker is never a lucky card, so it gets no entry, though its effect on the pay
            // is already in the sums.
            if (first == kJokerCard) {
                continue;
            }
            const auto at = static_cast<std::size_t>(first);
            m_extra.cardChance[at] += extraChance;
            m_extra.cardPay[at] += extraChance * pay;
            m_main.cardChance[at] += mainChance;
            m_main.cardPay[at] += mainChance * pay;
            for (int j = i + 1; j < drawn; ++j) {
                const int second = hand[static_cast<std::size_t>(kept + j)];
                if (second == kJokerCard) {
                    continue;
                }
                const std::size_t pair = PairIndex(first, second);
                m_extra.pairChance[pair] += extraChance;
                m_extra.pairPay[pair] += extraChance * pay;
                m_main.pairChance[pair] += mainChance;
                m_main.pairPay[pair] += mainChance * pay;
            }
        }
        // The flag is looked at only after 16,384 sets, so a hold that draws two cards or fewer
        // ends without looking. Relaxed order is enough because no other data is read on the
        // strength of the flag.
        if (++walked % kCancelCheckEvery == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return false;
        }
        // Finds the last index that can still rise, raises it and packs the later ones right
        // behind it. Drawing two from a pool of 50, {0, 49} has its second index at the limit, so
        // the next set is {1, 2}.
        int move = drawn - 1;
        while (move >= 0 && index[static_cast<std::size_t>(move)] == poolSize - drawn + move) {
            --move;
        }
        if (move < 0) {
            break;
        }
        ++index[static_cast<std::size_t>(move)];
        for (int later = move + 1; later < drawn; ++later) {
            index[static_cast<std::size_t>(later)] = index[static_cast<std::size_t>(later - 1)] + 1;
        }
    }
    return true;
}

long double MultiHandValues::Combine(const FiveCards& dealt, const unsigned mask, const int hands) const {
    std::array<bool, kCards> held{};
    for (std::size_t position = 0; position < dealt.size(); ++position) {
        if ((mask >> position & 1U) != 0) {
            held[static_cast<std::size_t>(dealt[position])] = true;
        }
    }
    // What one kind of hand says about the lucky cards a and b: the pay when each is found and
    // when both are, and the chance of finding each and both. A held card is in every hand.
    struct Found {
        long double payA, payB, payBoth, chanceA, chanceB, chanceBoth;
    };
    // Walk records new cards only, so a held card's table entries stay 0. Its chance is really 1
    // and its share of the pay the whole pay, which is what the branches below put in.
    const auto found = [&held](const HandSums& sums, const int a, const int b) {
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        const long double payA = held[ua] ? sums.pay : static_cast<long double>(sums.cardPay[ua]);
        const long double payB = held[ub] ? sums.pay : static_cast<long double>(sums.cardPay[ub]);
        const auto chanceA = static_cast<long double>(held[ua] ? 1 : sums.cardChance[ua]);
        const auto chanceB = static_cast<long double>(held[ub] ? 1 : sums.cardChance[ub]);
        Found f{payA, payB, 0, chanceA, chanceB, 0};
        if (held[ua] && held[ub]) {
            f.payBoth = sums.pay;
            f.chanceBoth = 1;
        } else if (held[ua]) {
            f.payBoth = payB;
            f.chanceBoth = chanceB;
        } else if (held[ub]) {
            f.payBoth = payA;
            f.chanceBoth = chanceA;
        } else {
            const std::size_t pair = PairIndex(std::min(a, b), std::max(a, b));
            f.payBoth = static_cast<long double>(sums.pairPay[pair]);
            f.chanceBoth = static_cast<long double>(sums.pairChance[pair]);
        }
        return f;
    };
    // E[pay of this hand, doubled part] given the chances that a, b and both are missing from
    // every other hand.
    const auto doubled = [](const long double pay, const Found& f, const long double missA, const long double missB,
                            const long double missBoth) {
        const long double payWithoutA = pay - f.payA;
        const long double payWithoutB = pay - f.payB;
        const long double payWithoutEither = pay - f.payA - f.payB + f.payBoth;
        return pay - payWithoutA * missA - payWithoutB * missB + payWithoutEither * missBoth;
    };

    const int extras = hands - 1;
    long double bonus = 0;
    for (int a = 0; a < kOrdinaryCards; ++a) {
        for (int b = 0; b < kOrdinaryCards; ++b) {
            if (CardRank(a) == CardRank(b)) {
                continue;
            }
            const Found m = found(m_main, a, b);
            const Found x = found(m_extra, a, b);
            const long double xMissA = 1 - x.chanceA;
            const long double xMissB = 1 - x.chanceB;
            // Adds back the chance of both, which was subtracted twice. Multiplying the two single
            // misses would be wrong, as cards within one hand are not independent: chances 0.2,
            // 0.2 and 0.03 give 0.63, not 0.64.
            const long double xMissBoth = 1 - x.chanceA - x.chanceB + x.chanceBoth;
            bonus += doubled(m_main.pay, m, Power(xMissA, extras), Power(xMissB, extras), Power(xMissBoth, extras));
            if (extras > 0) {
                const long double mMissA = 1 - m.chanceA;
                const long double mMissB = 1 - m.chanceB;
                const long double mMissBoth = 1 - m.chanceA - m.chanceB + m.chanceBoth;
                // The extra hands share one distribution, so one is worked out and multiplied by
                // their number. The other hands it sees are the main hand and extras - 1 extra
                // hands.
                bonus += extras * doubled(m_extra.pay, x, mMissA * Power(xMissA, extras - 1),
                                          mMissB * Power(xMissB, extras - 1),
                                          mMissBoth * Power(xMissBoth, extras - 1));
            }
        }
    }
    // The plain sum pays each hand once, and the bonus, averaged over the 2,496 ordered pairs,
    // adds the second payment.
    return m_main.pay + extras * m_extra.pay + bonus / kLuckyPairs;
}

std::optional<MultiHandHoldValue> MultiHandValues::Value(const FiveCards& dealt, const unsigned mask, const int hands,
                                                         const std::atomic<bool>* cancel) {
    // The order of these tests matters: Walk indexes arrays by card, so it may run only once
    // IsHand has passed, and a bad number of hands is turned down before the long walk.
    if (!IsHand(dealt, m_game.DeckCards()) || hands < 1 || hands > kMaxRoundHands || !Walk(dealt, mask & 31U, cancel)) {
        return std::nullopt;
    }
    return MultiHandHoldValue{.mask = mask & 31U,
                              .mainHand = m_main.pay,
                              .extraHand = m_extra.pay,
                              .round = Combine(dealt, mask & 31U, hands)};
}

std::optional<std::array<MultiHandHoldValue, 32>> MultiHandValues::RankHolds(const FiveCards& dealt, const int hands,
                                                                             const std::atomic<bool>* cancel) {
    std::array<MultiHandHoldValue, 32> holds{};
    // A cancel in any one hold drops the whole ranking, so a caller never gets a partly filled
    // array.
    for (unsigned mask = 0; mask < holds.size(); ++mask) {
        const std::optional<MultiHandHoldValue> value = Value(dealt, mask, hands, cancel);
        if (!value) {
            return std::nullopt;
        }
        holds[mask] = *value;
    }
    // Holds of one worth differ only in the last digits of the sums, so they are compared at
    // a billionth of a credit.
    const auto worth = [](const MultiHandHoldValue& hold) { return std::llround(hold.round * 1e9L); };
    // Comparing rounded integers keeps the order consistent, which std::sort requires; a "nearly
    // equal" test on the raw sums would not be transitive. The masks differ, so the last test
    // settles every remaining tie.
    std::sort(holds.begin(), holds.end(), [&worth](const MultiHandHoldValue& lhs, const MultiHandHoldValue& rhs) {
        if (worth(lhs) != worth(rhs)) {
            return worth(lhs) > worth(rhs);
        }
        if (Kept(lhs.mask) != Kept(rhs.mask)) {
            return Kept(lhs.mask) > Kept(rhs.mask);
        }
        return lhs.mask < rhs.mask;
    });
    return holds;
}

} // namespace casino::analysis
