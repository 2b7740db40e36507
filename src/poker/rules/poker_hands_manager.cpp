#include "poker/rules/poker_hands_manager.h"

#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "platform/key_value_store.h"
#include "platform/random.h"
#include "poker/rules/bonus_poker.h"
#include "poker/rules/deuces_wild.h"
#include "poker/rules/jacks_or_better.h"
#include "poker/rules/jokers_wild.h"

namespace casino {

namespace {

using Mode = PokerMode;

// The rank a joker carries while a joker-deck fill runs.
constexpr std::int32_t FILLING_JOKER_NUMBER = 14;

struct RegistryState {
    Mode currentMode = Mode::JOKERS_WILD_MODE;
    // The evaluator the five grading operations are bound to; empty until the mode is set.
    BasePokerHands* boundEvaluator = nullptr;

    int m_currentBetCount = 0;
    int m_previousHandCode = 0;
    bool m_didRedraw = false;
    float m_playedCount = 0.0F;
    float m_winCount = 0.0F;
    CardHand m_copyCardInfoDatas{};
    int lastDrawAttempts = 0;

    HandPlay handPlay = HandPlay::Single;
    Random* random = nullptr;
};

// One registry per thread. The game plays on one thread; the simulator plays rounds on
// many at once, each with its own mode, random source and golden-rule state.
RegistryState& State() {
    thread_local RegistryState state;
    return state;
}

Random& RandomSource() {
    RegistryState& state = State();
    return state.random != nullptr ? *state.random : Random::Instance();
}

// r of the dealing rules: a fresh uniform integer from 0 to 99.
int Roll(Random& random) { return random.Range(0, 100); }

// The cards a candidate must not repeat, one bit per card of the 52-card deck. The set
// always equals the cards in the hand's slots (the one being filled included) plus, on a
// draw, the cards as dealt, so testing a bit is the same as comparing the candidate with
// every one of those slots. Jokers and empty slots are not cards of the set.
class UsedCards {
public:
    static constexpr int IndexOf(const CardInfoData& card) {
        // One unsigned compare per field also rejects the values below 1.
        const std::uint32_t suit = static_cast<std::uint32_t>(card.type) - 1U;
        const std::uint32_t rank = static_cast<std::uint32_t>(card.number) - 1U;
        if ((suit >= CardInfoData::TYPE_COUNT) | (rank >= 13U)) {
            return -1;
        }
        return static_cast<int>(suit * 13U + rank);
    }

    void AddHand(const CardHand& hand) {
        for (const CardInfoData& card : hand) {
            Add(card);
        }
    }
    void Add(const CardInfoData& card) {
        const int index = IndexOf(card);
        if (index >= 0) {
            m_bits |= std::uint64_t{1} << index;
        }
    }
    bool Contains(const CardInfoData& card) const {
        const int index = IndexOf(card);
        return index >= 0 && (m_bits >> index & 1U) != 0;
    }
    // Puts a candidate into a slot: the slot's previous card leaves the set. A stored
    // candidate has passed Contains, so it never shares a bit with another slot or the deal.
    void Replace(CardInfoData& slot, const CardInfoData& candidate) {
        const int old = IndexOf(slot);
        if (old >= 0) {
            m_bits &= ~(std::uint64_t{1} << old);
        }
        slot.SetObject(candidate);
        Add(candidate);
    }

private:
    std::uint64_t m_bits = 0;
};

// The multi-hand pair and trip checks compare the five slots as they stand, so empty
// slots (rank -1) count as equal to each other.
bool HasSameRankPair(const CardHand& hand) {
    for (std::size_t first = 0; first < hand.size(); ++first) {
        for (std::size_t second = first + 1; second < hand.size(); ++second) {
            if (hand[first].number == hand[second].number) {
                return true;
            }
        }
    }
    return false;
}

bool HasSameRankTrip(const CardHand& hand) {
    for (std::size_t first = 0; first < hand.size(); ++first) {
        int same = 0;
        for (std::size_t other = first + 1; other < hand.size(); ++other) {
            same += hand[first].number == hand[other].number ? 1 : 0;
        }
        if (same >= 2) {
            return true;
        }
    }
    return false;
}

enum class FillSlots { All, EmptyOnly };

// The plain-deck fill shared by the deal and the draw.
void FillDefault(CardHand& cardData, const CardHand* prevCardData, const FillSlots slots) {
    RegistryState& state = State();
    // The generator works on a copy that is written back at the end, so that its state
    // stays in registers through the fill instead of going to memory after every draw.
    // The draws are the same ones in the same order.
    Random& source = RandomSource();
    Random random = source;
    const bool multi = state.handPlay == HandPlay::Multi;
    const bool dampFaces = state.currentMode == Mode::JACKS_OR_BETTER_MODE || state.currentMode == Mode::ALL_AMERICAN_MODE;
    const bool dampDeuces = state.currentMode == Mode::DEUCES_WILD_MODE;

    UsedCards used;
    used.AddHand(cardData);
    if (prevCardData != nullptr) {
        used.AddHand(*prevCardData);
    }
    for (CardInfoData& slot : cardData) {
        if (slots == FillSlots::EmptyOnly && !slot.IsTypeNone()) {
            continue;
        }
        CardInfoData candidate;
        for (;;) {
            candidate.Shuffle(13, random);
            if (multi) {
                if (dampFaces && candidate.number >= 11 && Roll(random) <= 30) {
                    continue;
                }
                if (dampDeuces && candidate.number == 2 && Roll(random) <= 50) {
                    continue;
                }
            }
            if (used.Contains(candidate)) {
                continue;
            }
            used.Replace(slot, candidate);
            if (!multi) {
                break;
            }
            if (HasSameRankPair(cardData) && Roll(random) <= 50) {
                continue;
            }
            if (HasSameRankTrip(cardData) && Roll(random) <= 50) {
                continue;
            }
            break;
        }
    }
    source = random;
}

// The joker-deck fill shared by the deal and the draw. A joker candidate is checked only
// against the jokers already in the hand, so a discarded joker may come back.
void FillJoker(CardHand& cardData, const CardHand* prevCardData, const FillSlots slots) {
    RegistryState& state = State();
    // A working copy of the generator, as in FillDefault.
    Random& source = RandomSource();
    Random random = source;
    const bool multi = state.handPlay == HandPlay::Multi;
    const bool dampKings = state.currentMode == Mode::JOKERS_WILD_MODE;

    int jokerCount = 0;
    for (const CardInfoData& card : cardData) {
        jokerCount += card.number == BasePokerHands::JOKER_NUMBER ? 1 : 0;
    }

    UsedCards used;
    used.AddHand(cardData);
    if (prevCardData != nullptr) {
        used.AddHand(*prevCardData);
    }
    for (CardInfoData& slot : cardData) {
        if (slots == FillSlots::EmptyOnly && !slot.IsTypeNone()) {
            continue;
        }
        CardInfoData candidate;
        for (;;) {
            candidate.Shuffle(14, random);
            const bool joker = candidate.number == FILLING_JOKER_NUMBER;
            if (multi) {
                if (dampKings && candidate.number == 13 && Roll(random) <= 30) {
                    continue;
                }
                if (joker && Roll(random) <= 50) {
                    continue;
                }
            }
            if (joker) {
                if (jokerCount > 0) {
                    continue;
                }
            } else if (used.Contains(candidate)) {
                continue;
            }
            used.Replace(slot, candidate);
            // A joker counts as placed once it is stored in its slot, before the pair and
            // trip checks: one that they send back still bars every later joker of this
            // hand, which is what keeps jokers as rare in multi-hand play as intended.
            jokerCount += joker ? 1 : 0;
            if (multi) {
                if (HasSameRankPair(cardData) && Roll(random) <= 60) {
                    continue;
                }
                if (HasSameRankTrip(cardData) && Roll(random) <= 60) {
                    continue;
                }
            }
            break;
        }
    }
    source = random;

    for (CardInfoData& card : cardData) {
        if (card.number == FILLING_JOKER_NUMBER) {
            card.number = BasePokerHands::JOKER_NUMBER;
        }
    }
}

} // namespace

// --- Mode -----------------------------------------------------------------------------------

PokerMode PokerHandsManager::CurrentMode() { return State().currentMode; }

void PokerHandsManager::SetCurrentMode(const PokerMode mode) {
    State().currentMode = mode;
    SetDelegates();
}

void PokerHandsManager::SetDelegates() { State().boundEvaluator = &EvaluatorFor(State().currentMode); }

std::string_view PokerHandsManager::GetModeName() { return casino::GetModeName(State().currentMode); }

BasePokerHands& PokerHandsManager::EvaluatorFor(const PokerMode mode) {
    switch (mode) {
    case Mode::DEUCES_WILD_MODE: return DeucesWild::Instance();
    case Mode::JOKERS_WILD_MODE: return JokersWild::Instance();
    case Mode::ALL_AMERICAN_MODE: return AllAmerican::InstanceAll();
    case Mode::WHITE_HOT_ACES_MODE: return WhiteHotAces::InstanceWhite();
    case Mode::ACES_AND_FACES_MODE: return AcesAndFaces::InstanceAces();
    case Mode::DOUBLE_DEUCES_WILD_MODE: return DoubleDeucesWild::InstanceDouble();
    case Mode::TRIPLE_DEUCES_WILD_MODE: return TripleDeucesWild::InstanceTriple();
    case Mode::BONUS_DEUCES_WILD_MODE: return BonusDeucesWild::InstanceBonus();
    case Mode::DOUBLE_BONUS_DEUCES_WILD_MODE: return DoubleBonusDeucesWild::InstanceDouble();
    case Mode::SUPER_BONUS_DEUCES_WILD_MODE: return SuperBonusDeucesWild::InstanceSuper();
    case Mode::BONUS_POKER_DELUXE_MODE: return BonusPokerDeluxe::InstanceBonus();
    case Mode::BONUS_POKER_MODE: return BonusPoker::Instance();
    case Mode::DOUBLE_BONUS_POKER_MODE: return DoubleBonusPoker::InstanceDouble();
    case Mode::DOUBLE_DOUBLE_BONUS_POKER_MODE: return DoubleDoubleBonusPoker::InstanceDouble();
    case Mode::TRIPLE_DOUBLE_BONUS_MODE: return TripleDoubleBonus::InstanceTriple();
    case Mode::JACKS_OR_BETTER_MODE:
    case Mode::NONE_MODE:
    default: return JacksOrBetter::Instance();
    }
}

// --- Grading ---------------------------------------------------------------------------------

namespace {

BasePokerHands& Bound() {
    BasePokerHands* const evaluator = State().boundEvaluator;
    assert(evaluator != nullptr && "PokerHandsManager: set CurrentMode before grading or dealing");
    return *evaluator;
}

} // namespace

int PokerHandsManager::FindHands(const CardHand& cardData) { return Bound().FindHands(cardData); }

const CardMarks& PokerHandsManager::GetWinningCardIndexes() { return Bound().GetWinningCardIndexes(); }

std::string_view PokerHandsManager::GetHandCategoryName(const int code) {
    return BasePokerHands::GetHandCategoryName(code);
}

int PokerHandsManager::GetHandCategoryIndex(const int code) { return Bound().GetHandCategoryIndex(code); }

HandCategories PokerHandsManager::GetHandCategories() { return Bound().GetHandCategories(); }

PayTable PokerHandsManager::GetPayTable() { return Bound().GetPayTable(); }

// --- Dealing ---------------------------------------------------------------------------------

void PokerHandsManager::ShuffleCard(CardHand& cardData) {
    if (IsExistJoker()) {
        ShuffleJokerCard(cardData);
    } else {
        ShuffleDefaultCard(cardData);
    }
}

void PokerHandsManager::ShuffleCardWithoutHold(CardHand& cardData, const CardHand& prevCardData) {
    RegistryState& state = State();
    int attempts = 0;
    CardHand* scratch = &state.m_copyCardInfoDatas;
    while (static_cast<float>(attempts) < REFUND_RATE_LOOP_COUNT) {
        scratch = &CopyCardInfoDatas(cardData);
        if (IsExistJoker()) {
            ShuffleJokerCardWithoutHold(*scratch, prevCardData);
        } else {
            ShuffleDefaultCardWithoutHold(*scratch, prevCardData);
        }
        ++attempts;
        if (CheckGoldenRule(FindHands(*scratch))) {
            break;
        }
    }
    for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
        cardData[slot].SetObject((*scratch)[slot]);
    }
    state.lastDrawAttempts = attempts;
}

void PokerHandsManager::ShuffleDefaultCard(CardHand& cardData) { FillDefault(cardData, nullptr, FillSlots::All); }

void PokerHandsManager::ShuffleJokerCard(CardHand& cardData) { FillJoker(cardData, nullptr, FillSlots::All); }

void PokerHandsManager::ShuffleDefaultCardWithoutHold(CardHand& cardData, const CardHand& prevCardData) {
    FillDefault(cardData, &prevCardData, FillSlots::EmptyOnly);
}

void PokerHandsManager::ShuffleJokerCardWithoutHold(CardHand& cardData, const CardHand& prevCardData) {
    FillJoker(cardData, &prevCardData, FillSlots::EmptyOnly);
}

bool PokerHandsManager::IsExistJoker() { return State().currentMode == Mode::JOKERS_WILD_MODE; }

CardHand& PokerHandsManager::CopyCardInfoDatas(const CardHand& cardData) {
    CardHand& scratch = State().m_copyCardInfoDatas;
    for (std::size_t slot = 0; slot < cardData.size(); ++slot) {
        scratch[slot].SetObject(cardData[slot]);
    }
    return scratch;
}

// --- Golden rule -----------------------------------------------------------------------------

bool PokerHandsManager::CheckGoldenRule(const int handCode) {
    RegistryState& state = State();
    if (handCode != BasePokerHands::HIGH_CARD) {
        return true;
    }
    if (state.m_didRedraw || state.m_previousHandCode != BasePokerHands::HIGH_CARD) {
        return true;
    }
    state.m_didRedraw = true;
    const int threshold = GetRedrawProbability();
    return Roll(RandomSource()) > threshold;
}

int PokerHandsManager::GetRedrawProbability() {
    static constexpr int DEUCES_ROW[BET_MAX_COUNT] = {27, 27, 27, 28, 28};
    static constexpr int JOKERS_ROW[BET_MAX_COUNT] = {20, 19, 15, 15, 14};
    static constexpr int DEFAULT_ROW[BET_MAX_COUNT] = {20, 20, 15, 21, 20};

    const RegistryState& state = State();
    // The table sets the bet count before the first draw; a draw before that is read as a
    // one-credit bet rather than indexing outside the row.
    int bet = state.m_currentBetCount;
    bet = bet < 1 ? 1 : (bet > BET_MAX_COUNT ? BET_MAX_COUNT : bet);
    const auto column = static_cast<std::size_t>(bet - 1);

    switch (state.currentMode) {
    case Mode::DEUCES_WILD_MODE:
    case Mode::DOUBLE_DEUCES_WILD_MODE:
    case Mode::TRIPLE_DEUCES_WILD_MODE:
    case Mode::BONUS_DEUCES_WILD_MODE: return DEUCES_ROW[column];
    case Mode::JOKERS_WILD_MODE: return JOKERS_ROW[column];
    default: return DEFAULT_ROW[column];
    }
}

void PokerHandsManager::SetCuttentBetCount(int currentBet, const int maxBet) {
    if (currentBet <= 0) {
        currentBet = 1;
    }
    if (currentBet > maxBet) {
        currentBet = maxBet;
    }
    State().m_currentBetCount = currentBet;
}

int PokerHandsManager::CurrentBetCount() { return State().m_currentBetCount; }

void PokerHandsManager::SaveGameResult(const int handCode) {
    RegistryState& state = State();
    state.m_playedCount += 1.0F;
    if (handCode != BasePokerHands::HIGH_CARD) {
        state.m_winCount += 1.0F;
    }
    state.m_previousHandCode = handCode;
    state.m_didRedraw = false;
}

void PokerHandsManager::LoadGoldenRuleSetting(const KeyValueStore& store) {
    RegistryState& state = State();
    state.m_playedCount = store.GetFloat(PLAYED_COUNT, 1.0F);
    state.m_winCount = store.GetFloat(WIN_COUNT, 1.0F);
}

void PokerHandsManager::SaveGoldenRuleSetting(KeyValueStore& store) {
    const RegistryState& state = State();
    store.SetFloat(PLAYED_COUNT, state.m_playedCount);
    store.SetFloat(WIN_COUNT, state.m_winCount);
}

std::string PokerHandsManager::GetWinningRuleString() {
    const RegistryState& state = State();
    const double played = static_cast<double>(state.m_playedCount);
    const double wins = static_cast<double>(state.m_winCount);
    // Nothing played yet reads as 0% rather than a division by zero.
    double percent = 0.0;
    if (played > 0.0) {
        percent = std::nearbyint(wins * 100.0 / played * 100.0) / 100.0;
    }
    return fmt::format("{}/{}({}%)", state.m_winCount, state.m_playedCount, percent);
}

int PokerHandsManager::PreviousHandCode() { return State().m_previousHandCode; }
bool PokerHandsManager::DidRedraw() { return State().m_didRedraw; }
float PokerHandsManager::PlayedCount() { return State().m_playedCount; }
float PokerHandsManager::WinCount() { return State().m_winCount; }
int PokerHandsManager::LastDrawAttempts() { return State().lastDrawAttempts; }

// --- Hooks -----------------------------------------------------------------------------------

void PokerHandsManager::SetHandPlay(const HandPlay play) { State().handPlay = play; }
HandPlay PokerHandsManager::GetHandPlay() { return State().handPlay; }
void PokerHandsManager::SetRandom(Random& random) { State().random = &random; }
Random& PokerHandsManager::GetRandom() { return RandomSource(); }

void PokerHandsManager::ResetState() {
    State() = RegistryState{};
    DestroyEvaluators();
}

void PokerHandsManager::DestroyEvaluators() {
    State().boundEvaluator = nullptr;
    JacksOrBetter::DestroyInstance();
    AllAmerican::DestroyInstance();
    BonusPokerDeluxe::DestroyInstance();
    BonusPoker::DestroyInstance();
    WhiteHotAces::DestroyInstance();
    DoubleBonusPoker::DestroyInstance();
    AcesAndFaces::DestroyInstance();
    DoubleDoubleBonusPoker::DestroyInstance();
    TripleDoubleBonus::DestroyInstance();
    DeucesWild::DestroyInstance();
    DoubleDeucesWild::DestroyInstance();
    TripleDeucesWild::DestroyInstance();
    BonusDeucesWild::DestroyInstance();
    DoubleBonusDeucesWild::DestroyInstance();
    SuperBonusDeucesWild::DestroyInstance();
    JokersWild::DestroyInstance();
}

} // namespace casino
