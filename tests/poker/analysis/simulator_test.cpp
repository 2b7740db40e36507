#include "poker/analysis/simulator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_tables.h"
#include "poker/analysis/draw_weights.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/multi_hand_deal.h"

namespace casino::analysis {
namespace {

const HoldEvaluator& Strategy(const PokerMode mode) {
    static std::map<int, std::unique_ptr<HoldEvaluator>> strategies;
    auto& slot = strategies[ToInt(mode)];
    if (!slot) {
        const GameDefinition game = VariantGame(mode);
        const DrawTables tables = DrawTables::Build(HandClasses::Grade(game), ResolveThreadCount(0));
        slot = std::make_unique<HoldEvaluator>(HoldEvaluator::Build(tables, game.rows, 5, DeckModel::kGame));
    }
    return *slot;
}

SimulationSettings Settings(const PokerMode mode, const HandCount play, const int hands, const std::uint64_t seed) {
    SimulationSettings settings;
    settings.mode = mode;
    settings.bet = 5;
    settings.rounds = 1500;
    settings.seed = seed;
    settings.play = play;
    settings.handsInPlay = hands;
    return settings;
}

struct Play {
    PokerMode mode;
    HandCount play;
    int hands;
};

class SimulatorTest : public ::testing::TestWithParam<Play> {};

TEST_P(SimulatorTest, CountsAddUpAndTheSeedReplays) {
    const Play& play = GetParam();
    const SimulationSettings settings = Settings(play.mode, play.play, play.hands, 11);
    const SimulationResult first = Simulate(settings, Strategy(play.mode));
    const SimulationResult again = Simulate(settings, Strategy(play.mode));
    EXPECT_EQ(first.creditsWon, again.creditsWon);
    EXPECT_EQ(first.redraws, again.redraws);

    const int hands = play.play == HandCount::kMulti ? play.hands : 1;
    std::int64_t graded = first.losingHands;
    for (const SimulationRowCount& row : first.rows) {
        graded += row.hands;
    }
    EXPECT_EQ(graded, settings.rounds * hands);
    EXPECT_EQ(first.creditsBet, settings.rounds * settings.bet * hands);
    EXPECT_NEAR(static_cast<double>(first.returnRate),
                static_cast<double>(first.creditsWon) / static_cast<double>(first.creditsBet), 1e-12);
    EXPECT_LE(first.confidenceLow, first.returnRate);
    EXPECT_GE(first.confidenceHigh, first.returnRate);
    if (play.play == HandCount::kSingle) {
        EXPECT_EQ(first.doublePays, 0);
        EXPECT_GT(first.redraws, 0);  // about one round in nine after a loss
    } else {
        EXPECT_EQ(first.redraws, 0);  // multi-hand games never arm the redraw
    }
    // The registry is left as the simulation found a fresh process.
    EXPECT_EQ(PokerHandsManager::GetHandPlay(), HandPlay::Single);
    EXPECT_EQ(PokerHandsManager::PreviousHandCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Plays, SimulatorTest,
                         ::testing::Values(Play{PokerMode::JACKS_OR_BETTER_MODE, HandCount::kSingle, 1},
                                           Play{PokerMode::JOKERS_WILD_MODE, HandCount::kSingle, 1},
                                           Play{PokerMode::DEUCES_WILD_MODE, HandCount::kMulti, 10},
                                           Play{PokerMode::JOKERS_WILD_MODE, HandCount::kMulti, 3}));

TEST(SimulatorTest, TenHandsDoubleSomeRounds) {
    const SimulationResult result =
        Simulate(Settings(PokerMode::JACKS_OR_BETTER_MODE, HandCount::kMulti, 10, 5), Strategy(PokerMode::JACKS_OR_BETTER_MODE));
    // Both lucky cards turn up among fifty cards in a good share of rounds.
    EXPECT_GT(result.doublePays, 100);
    EXPECT_LT(result.doublePays, 1400);
}

// An extra hand is dealt from its own deck before the holds are copied in, so one of its
// own cards can be a held card; the table replaces it, and so must the simulator, or the
// measured return counts hands the machine never deals.
TEST(SimulatorTest, NoHandInPlayHoldsACardTwice) {
    for (const PokerMode mode : {PokerMode::JACKS_OR_BETTER_MODE, PokerMode::DEUCES_WILD_MODE, PokerMode::JOKERS_WILD_MODE}) {
        SimulationSettings settings = Settings(mode, HandCount::kMulti, 10, 9);
        int repeats = 0;
        settings.onRound = [&](const std::span<const CardHand> hands) {
            for (const CardHand& hand : hands) {
                for (std::size_t first = 0; first < hand.size(); ++first) {
                    for (std::size_t second = first + 1; second < hand.size(); ++second) {
                        repeats += IsSameDeckCard(hand[first], hand[second]) ? 1 : 0;
                    }
                }
            }
        };
        Simulate(settings, Strategy(mode));
        EXPECT_EQ(repeats, 0) << ToInt(mode);
    }
}

TEST(SimulatorTest, ThreadsSplitTheRoundsAndReplayForTheirCount) {
    SimulationSettings settings = Settings(PokerMode::DEUCES_WILD_MODE, HandCount::kSingle, 1, 21);
    settings.rounds = 3001; // not a multiple of any thread count below
    const SimulationResult single = Simulate(settings, Strategy(settings.mode));
    for (const int threads : {2, 3, 7}) {
        settings.threads = threads;
        const SimulationResult first = Simulate(settings, Strategy(settings.mode));
        const SimulationResult again = Simulate(settings, Strategy(settings.mode));
        EXPECT_EQ(first.creditsWon, again.creditsWon) << threads;
        EXPECT_EQ(first.redraws, again.redraws) << threads;
        EXPECT_EQ(first.confidenceLow, again.confidenceLow) << threads;
        EXPECT_NE(first.creditsWon, single.creditsWon) << threads << ": each thread has a stream of its own";

        std::int64_t graded = first.losingHands;
        for (const SimulationRowCount& row : first.rows) {
            graded += row.hands;
        }
        EXPECT_EQ(first.rounds, settings.rounds) << threads;
        EXPECT_EQ(graded, settings.rounds) << threads;
        EXPECT_EQ(first.creditsBet, settings.rounds * settings.bet) << threads;
        EXPECT_LT(first.confidenceLow, first.returnRate);
        EXPECT_GT(first.confidenceHigh, first.returnRate);
    }
    // The caller's thread is left with a reset registry, like a fresh process.
    EXPECT_EQ(PokerHandsManager::GetHandPlay(), HandPlay::Single);
    EXPECT_EQ(PokerHandsManager::PreviousHandCode(), 0);
}

// The joker odds that the game-deck analysis assumes, measured on the rules' own dealing.
class JokerDealingTest : public ::testing::Test {
protected:
    void SetUp() override {
        PokerHandsManager::ResetState();
        PokerHandsManager::SetRandom(m_random);
        PokerHandsManager::SetCurrentMode(PokerMode::JOKERS_WILD_MODE);
    }
    void TearDown() override { PokerHandsManager::ResetState(); }

    static bool HasJoker(const CardHand& hand, const std::size_t from) {
        for (std::size_t slot = from; slot < hand.size(); ++slot) {
            if (hand[slot].number == BasePokerHands::JOKER_NUMBER) {
                return true;
            }
        }
        return false;
    }

    // The measured share must be within five standard errors of the model's.
    static void ExpectShare(const int hits, const int trials, const long double expected) {
        const double p = static_cast<double>(expected);
        const double error = std::sqrt(p * (1 - p) / trials);
        EXPECT_NEAR(static_cast<double>(hits) / trials, p, 5 * error);
    }

    Random m_random{2024};
    static constexpr int kTrials = 20000;
};

TEST_F(JokerDealingTest, DealHoldsTheJokerAsModelled) {
    int hits = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        CardHand hand{};
        ResetHand(hand);
        PokerHandsManager::ShuffleCard(hand);
        hits += HasJoker(hand, 0) ? 1 : 0;
    }
    ExpectShare(hits, kTrials, static_cast<long double>(Binomial(52, 4)) * ChanceWithJoker(52, 5));
}

TEST_F(JokerDealingTest, DrawsBringTheJokerAsModelled) {
    int fresh = 0;
    int freshTrials = 0;
    int back = 0;
    int backTrials = 0;
    while (freshTrials < kTrials || backTrials < kTrials) {
        CardHand dealt{};
        ResetHand(dealt);
        PokerHandsManager::ShuffleCard(dealt);
        // Keep the first three slots when they hold no joker, release the rest (dropping a
        // dealt joker there), and draw without the redraw rule.
        if (HasJoker(dealt, 0) && !HasJoker(dealt, 3)) {
            continue;
        }
        const bool jokerDealt = HasJoker(dealt, 3);
        CardHand draw = dealt;
        draw[3].Reset();
        draw[4].Reset();
        PokerHandsManager::ShuffleJokerCardWithoutHold(draw, dealt);
        if (jokerDealt) {
            ++backTrials;
            back += HasJoker(draw, 3) ? 1 : 0;
        } else {
            ++freshTrials;
            fresh += HasJoker(draw, 3) ? 1 : 0;
        }
    }
    ExpectShare(fresh, freshTrials, static_cast<long double>(Binomial(47, 1)) * ChanceWithJoker(47, 2));
    // A thrown-back joker returns: 48 ordinary cards stay possible.
    ExpectShare(back, backTrials, static_cast<long double>(Binomial(48, 1)) * ChanceWithJoker(48, 2));
}

} // namespace
} // namespace casino::analysis
