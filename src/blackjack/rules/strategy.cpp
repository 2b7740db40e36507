#include "blackjack/rules/strategy.h"

#include <algorithm>
#include <cassert>

namespace casino::blackjack {
namespace {

// The memos are kept between questions with the same up card, and dropped before they
// grow past this many entries.
constexpr std::size_t MEMO_LIMIT = 2'000'000;
// The state word of the dealer's odds after the hole card, apart from every hand state.
constexpr std::uint32_t AFTER_PEEK_STATE = 0xFFFF'FFFFU;
constexpr std::uint32_t PLAYER_TAG = 1U << 16;

constexpr double NATURAL_PAYS = 1.5;
constexpr int DIRECT_FROM_HARD = 15;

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

// The player's result against each final dealer total, for a hand of `total` that stood.
double ResultAgainst(int total, int outcome) {
    if (outcome == DEALER_BUST) {
        return 1.0;
    }
    const int dealerTotal = 17 + outcome;
    return total > dealerTotal ? 1.0 : (total == dealerTotal ? 0.0 : -1.0);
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
}

void StrategyEngine::ClearMemo() {
    m_dealerMemo.Clear();
    m_playerMemo.Clear();
    m_upValue = 0;
}

// --- The dealer ---------------------------------------------------------------------------

StrategyEngine::Distribution StrategyEngine::DealerFrom(ShoeCounts& shoe, int shoeSize, HandValue dealer) {
    static const std::array<Distribution, DEALER_OUTCOMES> ENDED = [] {
        std::array<Distribution, DEALER_OUTCOMES> ended{};
        for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
            ended[static_cast<std::size_t>(outcome)][static_cast<std::size_t>(outcome)] = 1.0;
        }
        return ended;
    }();
    if (IsBust(dealer)) {
        return ENDED[DEALER_BUST];
    }
    if (DealerIsEnded(dealer)) {
        return ENDED[static_cast<std::size_t>(dealer.total - 17)];
    }
    if (!dealer.soft && dealer.total >= DIRECT_FROM_HARD) {
        return DealerDirect(shoe, shoeSize, dealer.total);
    }
    const std::uint32_t state = HandState(dealer);
    if (const Distribution* found = m_dealerMemo.Find(m_packed, state)) {
        return *found;
    }
    Distribution odds{};
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        const Distribution next = DealerFrom(shoe, shoeSize - 1, AddCardValue(dealer, index + 1));
        ++count;
        m_packed += PackUnit(index);
        for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
            odds[static_cast<std::size_t>(outcome)] += chance * next[static_cast<std::size_t>(outcome)];
        }
    }
    m_dealerMemo.Insert(m_packed, state, odds);
    return odds;
}

// A hard total this high ends within a few cards, and walking those few is quicker than
// looking the state up in the memo.
StrategyEngine::Distribution StrategyEngine::DealerDirect(ShoeCounts& shoe, int shoeSize, int hardTotal) {
    // Only the cards up to 21 - hardTotal need a look: every bigger one busts, and its
    // share is whatever the smaller ones leave.
    Distribution odds{};
    const double inverse = 1.0 / shoeSize;
    double drawn = 0.0;
    for (int value = 1; value <= BLACKJACK - hardTotal; ++value) {
        int& count = shoe[static_cast<std::size_t>(ValueIndex(value))];
        if (count == 0) {
            continue;
        }
        const double chance = count * inverse;
        drawn += chance;
        const int total = hardTotal + value;
        if (total > DEALER_DRAWS_TO) {
            odds[static_cast<std::size_t>(total - 17)] += chance;
            continue;
        }
        --count;
        const Distribution next = DealerDirect(shoe, shoeSize - 1, total);
        ++count;
        for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
            odds[static_cast<std::size_t>(outcome)] += chance * next[static_cast<std::size_t>(outcome)];
        }
    }
    odds[DEALER_BUST] += 1.0 - drawn;
    return odds;
}

double StrategyEngine::HoleAllowedChance(const ShoeCounts& shoe, int shoeSize) const {
    if (!m_naturalsRuledOut) {
        return 1.0;
    }
    if (m_upValue == 1) {
        return 1.0 - static_cast<double>(shoe[VALUE_COUNT - 1]) / shoeSize;
    }
    if (m_upValue == 10) {
        return 1.0 - static_cast<double>(shoe[0]) / shoeSize;
    }
    return 1.0;
}

StrategyEngine::Distribution StrategyEngine::DealerAfterPeek(ShoeCounts& shoe, int shoeSize) {
    const std::uint32_t state = AFTER_PEEK_STATE;
    if (const Distribution* found = m_dealerMemo.Find(m_packed, state)) {
        return *found;
    }
    const HandValue up = FromValue(m_upValue);
    Distribution odds{};
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        const HandValue withHole = AddCardValue(up, index + 1);
        if (count == 0 || (m_naturalsRuledOut && withHole.total == BLACKJACK)) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        const Distribution next = DealerFrom(shoe, shoeSize - 1, withHole);
        ++count;
        m_packed += PackUnit(index);
        for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
            odds[static_cast<std::size_t>(outcome)] += chance * next[static_cast<std::size_t>(outcome)];
        }
    }
    m_dealerMemo.Insert(m_packed, state, odds);
    return odds;
}

DealerOdds StrategyEngine::DealerFinalOdds(int upValue, const ShoeCounts& shoe, Naturals naturals) {
    ClearMemo();
    m_upValue = upValue;
    m_naturalsRuledOut = true;
    ShoeCounts working = shoe;
    const int size = Size(working);
    m_packed = PackShoe(working);
    const double allowed = HoleAllowedChance(working, size);
    const Distribution after = DealerAfterPeek(working, size);
    DealerOdds odds;
    for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
        const double chance = after[static_cast<std::size_t>(outcome)];
        odds.final[static_cast<std::size_t>(outcome)] = naturals == Naturals::RuledOut ? chance / allowed : chance;
    }
    if (naturals == Naturals::Possible) {
        odds.natural = 1.0 - allowed;
    }
    ClearMemo();
    return odds;
}

// --- The player ---------------------------------------------------------------------------
//
// Every value below is the expected result times the chance that the hole card holds no
// natural, given the cards drawn so far. The player decides knowing those cards, and the
// chance is the same for each move at a node, so comparing these weighted values picks
// the same move as comparing the true ones; Evaluate divides by the root's chance.

double StrategyEngine::StandValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    if (IsBust(hand)) {
        return -HoleAllowedChance(shoe, shoeSize);
    }
    const Distribution dealer = DealerAfterPeek(shoe, shoeSize);
    double value = 0.0;
    for (int outcome = 0; outcome < DEALER_OUTCOMES; ++outcome) {
        value += dealer[static_cast<std::size_t>(outcome)] * ResultAgainst(hand.total, outcome);
    }
    return value;
}

double StrategyEngine::HitValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    double value = 0.0;
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        value += chance * BestValue(shoe, shoeSize - 1, AddCardValue(hand, index + 1));
        ++count;
        m_packed += PackUnit(index);
    }
    return value;
}

double StrategyEngine::BestValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    if (hand.total >= BLACKJACK) {
        return StandValue(shoe, shoeSize, hand);
    }
    const std::uint32_t state = PLAYER_TAG | HandState(hand);
    if (const double* found = m_playerMemo.Find(m_packed, state)) {
        return *found;
    }
    const double value = std::max(StandValue(shoe, shoeSize, hand), HitValue(shoe, shoeSize, hand));
    m_playerMemo.Insert(m_packed, state, value);
    return value;
}

double StrategyEngine::DoubleValue(ShoeCounts& shoe, int shoeSize, HandValue hand) {
    double value = 0.0;
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        value += chance * StandValue(shoe, shoeSize - 1, AddCardValue(hand, index + 1));
        ++count;
        m_packed += PackUnit(index);
    }
    return 2.0 * value;
}

double StrategyEngine::BestTwoCardValue(ShoeCounts& shoe, int shoeSize, HandValue hand, bool canDouble,
                                        bool natural) {
    if (natural) {
        // The dealer has been checked and holds no natural, so a natural wins 3:2.
        return NATURAL_PAYS * HoleAllowedChance(shoe, shoeSize);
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
    double value = 0.0;
    for (int index = 0; index < VALUE_COUNT; ++index) {
        int& count = shoe[static_cast<std::size_t>(index)];
        if (count == 0) {
            continue;
        }
        const double chance = static_cast<double>(count) / shoeSize;
        --count;
        m_packed -= PackUnit(index);
        const HandValue hand = AddCardValue(start, index + 1);
        const bool canDouble = hand.total >= DOUBLE_MIN_TOTAL && hand.total <= DOUBLE_MAX_TOTAL;
        value += chance * BestTwoCardValue(shoe, shoeSize - 1, hand, canDouble, hand.total == BLACKJACK);
        ++count;
        m_packed += PackUnit(index);
    }
    return value;
}

Advice StrategyEngine::Evaluate(const Situation& situation) {
    Prepare(situation.dealerUpValue);
    m_naturalsRuledOut = true;
    ShoeCounts shoe = situation.unseen;
    const int size = Size(shoe);
    m_packed = PackShoe(shoe);
    const HandValue hand = blackjack::Evaluate(situation.hand);
    const double allowed = HoleAllowedChance(shoe, size);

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
    m_naturalsRuledOut = true;
    for (const int value : {first.GetValue(), second.GetValue(), dealerUpValue}) {
        assert(shoe[static_cast<std::size_t>(ValueIndex(value))] > 0 && "RoundValue: the shoe lacks a dealt card");
        --shoe[static_cast<std::size_t>(ValueIndex(value))];
    }
    const int size = Size(shoe);
    m_packed = PackShoe(shoe);
    const double dealerNatural = 1.0 - HoleAllowedChance(shoe, size);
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
