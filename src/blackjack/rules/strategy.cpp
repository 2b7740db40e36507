#include "blackjack/rules/strategy.h"

#include <algorithm>
#include <cassert>

namespace casino::blackjack {
namespace {

// The memos are kept between questions with the same up card, and dropped before they
// grow past this many entries.
constexpr std::size_t MEMO_LIMIT = 2'000'000;
constexpr std::uint32_t PLAYER_TAG = 1U << 16;

constexpr double NATURAL_PAYS = 1.5;
// Far above the rounding of the values and far below any real difference between moves.
constexpr double HIT_BOUND_MARGIN = 1e-9;

std::uint32_t HandState(HandValue hand) {
    return static_cast<std::uint32_t>(hand.total) << 1 | (hand.soft ? 1U : 0U);
}

int Size(const ShoeCounts& shoe) {
    int size = 0;
    for (const int count : shoe) {
        size += count;
    }
    return size;
}

// What one card of a value index weighs in the packed shoe (see PackShoe).
constexpr std::uint64_t PackUnit(int index) {
    return index == VALUE_COUNT - 1 ? 1ULL : 1ULL << (7 + 6 * (VALUE_COUNT - 2 - index));
}

HandValue FromValue(int value) { return AddCardValue({}, value); }

// The chance that the hole card allows the player's move at all: with an ace or a ten
// showing the dealer has checked it, and a hole card that made a natural ended the round.
double HoleAllowedChance(int upValue, const ShoeCounts& shoe, int shoeSize) {
    if (upValue == 1) {
        return 1.0 - static_cast<double>(shoe[VALUE_COUNT - 1]) / shoeSize;
    }
    if (upValue == 10) {
        return 1.0 - static_cast<double>(shoe[0]) / shoeSize;
    }
    return 1.0;
}

} // namespace

ShoeCounts CountCards(std::span<const CardData> cards) {
    ShoeCounts counts{};
    for (const CardData card : cards) {
        ++counts[static_cast<std::size_t>(ValueIndex(card.GetValue()))];
    }
    return counts;
}

ShoeCounts FullShoe(int deckCount) {
    ShoeCounts counts{};
    counts.fill(4 * deckCount);
    counts[VALUE_COUNT - 1] = 16 * deckCount;
    return counts;
}

const char* MoveName(Move move) {
    switch (move) {
    case Move::Stand:
        return "STAND";
    case Move::Hit:
        return "HIT";
    case Move::Double:
        return "DOUBLE";
    case Move::Split:
        return "SPLIT";
    case Move::Insurance:
        return "INSURANCE";
    case Move::NoInsurance:
        return "NO INSURANCE";
    case Move::EvenMoney:
        return "EVEN MONEY";
    case Move::NoEvenMoney:
        return "NO EVEN MONEY";
    }
    return "";
}

double Advice::Cost(Move move) const {
    for (const MoveValue& entry : Moves()) {
        if (entry.move == move) {
            return Best().value - entry.value;
        }
    }
    return 0.0;
}

StrategyEngine::StrategyEngine() = default;

std::uint64_t StrategyEngine::PackShoe(const ShoeCounts& shoe) {
    // Six bits for each count and seven for the tens hold up to seven decks.
    std::uint64_t packed = 0;
    for (int index = 0; index < VALUE_COUNT - 1; ++index) {
        assert(shoe[static_cast<std::size_t>(index)] < 64 && "StrategyEngine: more than 15 decks");
        packed = packed << 6 | static_cast<std::uint64_t>(shoe[static_cast<std::size_t>(index)]);
    }
    assert(shoe[VALUE_COUNT - 1] < 128 && "StrategyEngine: more than 7 decks");
    return packed << 7 | static_cast<std::uint64_t>(shoe[VALUE_COUNT - 1]);
}

void StrategyEngine::Prepare(int upValue) {
    if (upValue != m_upValue || m_dealerMemo.Size() + m_playerMemo.Size() > MEMO_LIMIT) {
        m_dealerMemo.Clear();
        m_playerMemo.Clear();
        m_upValue = upValue;
    }
    m_endings = &DealerEndings::For(upValue);
}

void StrategyEngine::ClearMemo() {
    m_dealerMemo.Clear();
    m_playerMemo.Clear();
    m_upValue = 0;
}

// --- The dealer ---------------------------------------------------------------------------

const StrategyEngine::Distribution& StrategyEngine::DealerFrom(const ShoeCounts& shoe, int shoeSize, int first) {
    DealerChances& known = m_dealerMemo.FindOrAdd(m_packed, 0);
    if (first < known.first) {
        m_endings->Chances(shoe, shoeSize, first, known.first, known.chance.data());
        known.first = first;
    }
    return known.chance;
}

DealerOdds StrategyEngine::DealerFinalOdds(int upValue, const ShoeCounts& shoe, Naturals naturals) {
    const int size = Size(shoe);
    const double allowed = HoleAllowedChance(upValue, shoe, size);
    Distribution after{};
    DealerEndings::For(upValue).Chances(shoe, size, 0, DEALER_BUST, after.data());
    double standing = 0.0;
    for (int outcome = 0; outcome < DEALER_BUST; ++outcome) {
        standing += after[static_cast<std::size_t>(outcome)];
    }
    after[DEALER_BUST] = allowed - standing;
    DealerOdds odds;
    for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
        const double chance = after[static_cast<std::size_t>(outcome)];
        odds.final[static_cast<std::size_t>(outcome)] = naturals == Naturals::RuledOut ? chance / allowed : chance;
    }
    if (naturals == Naturals::Possible) {
        odds.natural = 1.0 - allowed;
    }
    return odds;
}

// --- The player ---------------------------------------------------------------------------
//
// Every value below is the expected result times the chance that the hole card holds no
// natural, given the cards drawn so far. The player decides knowing those cards, and the
// chance is the same for each move at a node, so comparing these weighted values picks
// the same move as comparing the true ones; Evaluate divides by the root's chance.

double StrategyEngine::StandValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    const double allowed = HoleAllowedChance(m_upValue, shoe, shoeSize);
    if (IsBust(hand)) {
        return -allowed;
    }
    // The hand wins against a bust and every total below its own, so only the dealer's
    // totals from its own (or from 17) upwards are needed: a tie takes back the win it
    // was counted as, a higher total turns the win into a loss.
    const int first = hand.total > DEALER_DRAWS_TO ? hand.total - 17 : 0;
    const Distribution& dealer = DealerFrom(shoe, shoeSize, first);
    double value = allowed;
    for (int outcome = first; outcome < DEALER_BUST; ++outcome) {
        value -= (17 + outcome == hand.total ? 1.0 : 2.0) * dealer[static_cast<std::size_t>(outcome)];
    }
    return value;
}

template <typename CardValue>
double StrategyEngine::OverNextCard(ShoeCounts& shoe, int shoeSize, CardValue cardValue) {
    double value = 0.0;
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        value += chance * cardValue(index);
        ++count;
        m_packed += PackUnit(index);
    }
    return value;
}

double StrategyEngine::HitValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    return OverNextCard(shoe, shoeSize, [&](int index) {
        return BestValue(shoe, shoeSize - 1, AddCardValue(hand, index + 1));
    });
}

double StrategyEngine::HitBound(ShoeCounts& shoe, int shoeSize, HandValue hand) const {
    // Every value weighs the result by the chance that the hole card is allowed, and a
    // result is at most one bet, so a card that keeps the hand alive is worth at most that
    // chance and one that busts it costs exactly that chance.
    double bound = 0.0;
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        const double allowed = chance * HoleAllowedChance(m_upValue, shoe, shoeSize - 1);
        ++count;
        bound += IsBust(AddCardValue(hand, index + 1)) ? -allowed : allowed;
    }
    return bound;
}

double StrategyEngine::BestValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    if (hand.total >= BLACKJACK) {
        return StandValue(shoe, shoeSize, hand);
    }
    const std::uint32_t state = PLAYER_TAG | HandState(hand);
    if (const double* found = m_playerMemo.Find(m_packed, state)) {
        return *found;
    }
    // A hit is walked only when it could beat standing: the bound is found without the
    // dealer, and a hit that cannot reach the stand's value leaves the best untouched.
    const double stand = StandValue(shoe, shoeSize, hand);
    const bool hitCannotWin = HitBound(shoe, shoeSize, hand) < stand - HIT_BOUND_MARGIN;
    const double value = hitCannotWin ? stand : std::max(stand, HitValue(shoe, shoeSize, hand));
    m_playerMemo.Insert(m_packed, state, value);
    return value;
}

double StrategyEngine::DoubleValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    return 2.0 * OverNextCard(shoe, shoeSize, [&](int index) {
               return StandValue(shoe, shoeSize - 1, AddCardValue(hand, index + 1));
           });
}

double StrategyEngine::BestTwoCardValue(ShoeCounts& shoe, int shoeSize, HandValue hand, bool canDouble,
                                        bool natural) {
    if (natural) {
        // The dealer has been checked and holds no natural, so a natural wins 3:2.
        return NATURAL_PAYS * HoleAllowedChance(m_upValue, shoe, shoeSize);
    }
    double best = BestValue(shoe, shoeSize, hand);
    if (canDouble) {
        best = std::max(best, DoubleValue(shoe, shoeSize, hand));
    }
    return best;
}

double StrategyEngine::SplitHandValue(ShoeCounts& shoe, int shoeSize, int pairValue) {
    // Each split hand starts from one card of the pair and draws its second; a double is
    // allowed after the split, and the table pays a split ace and ten as a natural. The
    // two hands are valued alike, each from the shoe as it stands at the split.
    const HandValue start = FromValue(pairValue);
    return OverNextCard(shoe, shoeSize, [&](int index) {
        const HandValue hand = AddCardValue(start, index + 1);
        const bool canDouble = hand.total >= DOUBLE_MIN_TOTAL && hand.total <= DOUBLE_MAX_TOTAL;
        return BestTwoCardValue(shoe, shoeSize - 1, hand, canDouble, hand.total == BLACKJACK);
    });
}

Advice StrategyEngine::Evaluate(const Situation& situation) {
    Prepare(situation.dealerUpValue);
    ShoeCounts shoe = situation.unseen;
    const int size = Size(shoe);
    m_packed = PackShoe(shoe);
    const HandValue hand = blackjack::Evaluate(situation.hand);
    const double allowed = HoleAllowedChance(m_upValue, shoe, size);

    Advice advice;
    const auto add = [&advice](Move move, double value) {
        advice.moves[static_cast<std::size_t>(advice.count++)] = {move, value};
    };

    // The weighted values of the moves, before the dealer's natural is taken into account.
    std::array<MoveValue, 4> play{};
    int playCount = 0;
    const auto addPlay = [&play, &playCount](Move move, double value) {
        play[static_cast<std::size_t>(playCount++)] = {move, value};
    };
    const bool natural = situation.hand.size() == 2 && hand.total == BLACKJACK;
    if (!natural) {
        addPlay(Move::Stand, StandValue(shoe, size, hand));
        if (hand.total < BLACKJACK) {
            addPlay(Move::Hit, HitValue(shoe, size, hand));
        }
        if (situation.canDouble) {
            addPlay(Move::Double, DoubleValue(shoe, size, hand));
        }
        if (situation.canSplit && situation.hand.size() == 2 && !situation.splitHand) {
            addPlay(Move::Split, 2.0 * SplitHandValue(shoe, size, situation.hand[0].GetValue()));
        }
    }

    if (situation.insuranceQuestion && situation.dealerUpValue == 1) {
        // Before the check: the dealer has a natural with the chance of a ten in the hole.
        const double ten = static_cast<double>(shoe[VALUE_COUNT - 1]) / size;
        if (natural) {
            add(Move::EvenMoney, 1.0);
            add(Move::NoEvenMoney, NATURAL_PAYS * (1.0 - ten));
        } else {
            double best = play[0].value;
            for (int index = 1; index < playCount; ++index) {
                best = std::max(best, play[static_cast<std::size_t>(index)].value);
            }
            const double declined = -ten + best;
            // Insurance stakes half the bet and wins twice that against a natural.
            add(Move::Insurance, declined + 1.5 * ten - 0.5);
            add(Move::NoInsurance, declined);
        }
    } else if (natural) {
        add(Move::Stand, NATURAL_PAYS);
    } else {
        for (int index = 0; index < playCount; ++index) {
            const MoveValue& move = play[static_cast<std::size_t>(index)];
            add(move.move, move.value / allowed);
        }
    }
    std::stable_sort(advice.moves.begin(), advice.moves.begin() + advice.count,
                     [](const MoveValue& left, const MoveValue& right) { return left.value > right.value; });
    return advice;
}

double StrategyEngine::RoundValue(CardData first, CardData second, int dealerUpValue, ShoeCounts shoe,
                                  Move firstMove) {
    Prepare(dealerUpValue);
    for (const int value : {first.GetValue(), second.GetValue(), dealerUpValue}) {
        assert(shoe[static_cast<std::size_t>(ValueIndex(value))] > 0 && "RoundValue: the shoe lacks a dealt card");
        --shoe[static_cast<std::size_t>(ValueIndex(value))];
    }
    const int size = Size(shoe);
    m_packed = PackShoe(shoe);
    const double dealerNatural = 1.0 - HoleAllowedChance(m_upValue, shoe, size);
    const std::array<CardData, 2> cards{first, second};
    const HandValue hand = blackjack::Evaluate(cards);
    if (hand.total == BLACKJACK) {
        return NATURAL_PAYS * (1.0 - dealerNatural);
    }
    double value = 0.0;
    switch (firstMove) {
    case Move::Hit:
        value = HitValue(shoe, size, hand);
        break;
    case Move::Double:
        value = DoubleValue(shoe, size, hand);
        break;
    case Move::Split:
        value = 2.0 * SplitHandValue(shoe, size, first.GetValue());
        break;
    default:
        value = StandValue(shoe, size, hand);
        break;
    }
    return -dealerNatural + value;
}

} // namespace casino::blackjack
