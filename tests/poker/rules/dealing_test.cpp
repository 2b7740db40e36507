/*
 * Tests dealing, drawing and the golden rule, which may redo a losing draw once when the game
 * before was lost. Everything goes through the static state of PokerHandsManager: mode, hand play
 * and bet are set first, cards are dealt and drawn next, and SaveGameResult links one game to the
 * following one. The fixture clears that state around each test and installs a random source with
 * a fixed seed, so the statistical checks see repeatable samples. Their tolerances are tied to the
 * sample sizes, so lowering a number of deals or trials can make a correct result fail.
 */
#include <array>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/key_value_store.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino {
namespace {

using H = BasePokerHands;
using M = PokerMode;

// An in-memory stand-in for the device's store, enough for the golden-rule counters.
class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        // The map compares plain std::string keys and cannot search by string_view, so a string is
        // built for the lookup.
        const auto found = m_ints.find(std::string(key));
        return found == m_ints.end() ? fallback : found->second;
    }
    float GetFloat(std::string_view key, float fallback) const override {
        const auto found = m_floats.find(std::string(key));
        return found == m_floats.end() ? fallback : found->second;
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        const auto found = m_strings.find(std::string(key));
        return found == m_strings.end() ? std::string(fallback) : found->second;
    }
    void SetInt(std::string_view key, std::int32_t value) override { m_ints[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { m_floats[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        m_strings[std::string(key)] = std::string(value);
    }
    bool HasKey(std::string_view key) const override {
        const std::string name(key);
        return m_ints.count(name) + m_floats.count(name) + m_strings.count(name) > 0;
    }
    void DeleteKey(std::string_view key) override {
        const std::string name(key);
        m_ints.erase(name);
        m_floats.erase(name);
        m_strings.erase(name);
    }
    void DeleteAll() override {
        m_ints.clear();
        m_floats.clear();
        m_strings.clear();
    }
    // Values are in the maps as soon as they are set, so there is nothing left to write.
    bool Save() override { return true; }

private:
    // Each value type has its own map: a key written with SetInt is not found by GetFloat, which
    // then returns its fallback, while HasKey and DeleteKey look at all three maps.
    std::map<std::string, std::int32_t> m_ints;
    std::map<std::string, float> m_floats;
    std::map<std::string, std::string> m_strings;
};

// Shared setup for tests of the manager. The state is static and outlives a test, so it is reset
// before as well as after, and no mode, bet or game result passes from one test to the next.
class DealingTest : public ::testing::Test {
protected:
    void SetUp() override {
        PokerHandsManager::ResetState();
        PokerHandsManager::SetRandom(m_random);
    }
    // Runs before the fixture's members are destroyed, so the state is cleared while the random
    // source passed in SetUp still exists.
    void TearDown() override { PokerHandsManager::ResetState(); }

    // Selects what the deal and the golden rule depend on. The default bet of 5 is also the
    // highest, and the redraw rate changes with it.
    static void Use(const M mode, const HandPlay play = HandPlay::Single, const int bet = 5) {
        PokerHandsManager::SetCurrentMode(mode);
        PokerHandsManager::SetHandPlay(play);
        PokerHandsManager::SetCuttentBetCount(bet, BET_MAX_COUNT);
    }

    static CardHand Deal() {
        CardHand hand;
        ResetHand(hand);
        PokerHandsManager::ShuffleCard(hand);
        return hand;
    }

    // Draws into the unheld slots of a dealt hand.
    static CardHand Draw(const CardHand& dealt, const CardMarks& held) {
        CardHand hand = dealt;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            if (!held[slot]) {
                // Empty slots mark the places to fill. The dealt hand is passed along unchanged,
                // so the discards are still known and can be kept out of the draw.
                hand[slot].Reset();
            }
        }
        PokerHandsManager::ShuffleCardWithoutHold(hand, dealt);
        return hand;
    }

    // Compares each pair of slots once, ten pairs for a hand. Two empty slots equal each other, so
    // a hand with two unfilled places counts as a repeat as well.
    static bool HasRepeat(const CardHand& hand) {
        for (std::size_t first = 0; first < hand.size(); ++first) {
            for (std::size_t second = first + 1; second < hand.size(); ++second) {
                if (hand[first].IsEqualObject(hand[second])) {
                    return true;
                }
            }
        }
        return false;
    }

    // Numbers the standard deck from 0 to 51, suit by suit: suit 3 with rank 5 gives 2 * 13 + 4 =
    // 30. A joker's rank of 20 would land in another suit's block or past the end, so this is for
    // decks without one.
    static int CardIndex(const CardInfoData& card) { return (card.type - 1) * 13 + (card.number - 1); }

    Random m_random{20'261'222};
};

TEST_F(DealingTest, SingleHandDealIsUniformPerSlotAndNeverRepeatsACard) {
    Use(M::JACKS_OR_BETTER_MODE);
    // Gives 10,400 / 52 = 200 expected appearances of each card in each slot.
    constexpr int DEALS = 10'400;
    std::array<std::array<int, 52>, CARD_COUNT> counts{};
    for (int deal = 0; deal < DEALS; ++deal) {
        const CardHand hand = Deal();
        ASSERT_FALSE(HasRepeat(hand));
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            // The suit and rank checks have to come before the count, because a card outside them
            // would index past the 52 counters or into a wrong one.
            ASSERT_FALSE(hand[slot].IsTypeNone());
            ASSERT_GE(hand[slot].number, 1);
            ASSERT_LE(hand[slot].number, 13);
            ++counts[slot][static_cast<std::size_t>(CardIndex(hand[slot]))];
        }
    }
    // Chi-square with 51 degrees of freedom; 100 is beyond the 0.01% tail.
    const double expected = DEALS / 52.0;
    for (std::size_t slot = 0; slot < CARD_COUNT; ++slot) {
        double chiSquare = 0.0;
        for (const int count : counts[slot]) {
            // A card seen 230 times where 200 are expected adds 30 * 30 / 200 = 4.5 to the sum.
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        EXPECT_LT(chiSquare, 100.0) << "slot " << slot;
    }
}

TEST_F(DealingTest, DrawKeepsHeldCardsAndNeverBringsBackADealtCard) {
    for (const M mode : {M::JACKS_OR_BETTER_MODE, M::DEUCES_WILD_MODE}) {
        for (const HandPlay play : {HandPlay::Single, HandPlay::Multi}) {
            Use(mode, play);
            for (int round = 0; round < 1'500; ++round) {
                const CardHand dealt = Deal();
                CardMarks held{};
                for (bool& mark : held) {
                    mark = m_random.Range(0, 2) == 1;
                }
                // No game result is saved in this test, so the golden rule stays out and the draw
                // is not redone.
                const CardHand drawn = Draw(dealt, held);
                ASSERT_FALSE(HasRepeat(drawn));
                for (std::size_t slot = 0; slot < drawn.size(); ++slot) {
                    ASSERT_FALSE(drawn[slot].IsTypeNone());
                    if (held[slot]) {
                        ASSERT_TRUE(drawn[slot].IsEqualObject(dealt[slot]));
                        continue;
                    }
                    // The new card is compared with all five dealt cards, not just the one it
                    // replaces: a discard from slot 0 must not come back in slot 3 either.
                    for (const CardInfoData& card : dealt) {
                        ASSERT_FALSE(drawn[slot].IsEqualObject(card));
                    }
                }
            }
        }
    }
}

TEST_F(DealingTest, JokerDeckDealsOneJokerAtMostFourTimesAsOftenAsACard) {
    Use(M::JOKERS_WILD_MODE);
    constexpr int DEALS = 6'000;
    int handsWithJoker = 0;
    std::array<int, 4> jokerSuits{};
    for (int deal = 0; deal < DEALS; ++deal) {
        const CardHand hand = Deal();
        ASSERT_FALSE(HasRepeat(hand));
        int jokers = 0;
        for (const CardInfoData& card : hand) {
            // Rank 14 is how a shuffle over 14 ranks yields the joker; a finished hand must carry
            // JOKER_NUMBER instead.
            ASSERT_NE(card.number, 14);
            if (card.number == H::JOKER_NUMBER) {
                ++jokers;
                ASSERT_GE(card.type, 1);
                ASSERT_LE(card.type, 4);
                ++jokerSuits[static_cast<std::size_t>(card.type - 1)];
            } else {
                ASSERT_GE(card.number, 1);
                ASSERT_LE(card.number, 13);
            }
        }
        ASSERT_LE(jokers, 1);
        // At most one joker per hand was just asserted, so adding the jokers counts the hands that
        // hold one.
        handsWithJoker += jokers;
    }
    // Each candidate is a joker with chance 4 in 56 until one is placed, so a hand holds
    // one with chance 1 - (52/56)(51/55)(50/54)(49/53)(48/52).
    double noJoker = 1.0;
    // The product comes to about 0.68, so roughly 32% of the hands should hold a joker. A deck of
    // 53 equally likely cards would give only 5 / 53, about 9%.
    for (int slot = 0; slot < CARD_COUNT; ++slot) {
        noJoker *= (52.0 - slot) / (56.0 - slot);
    }
    EXPECT_NEAR(handsWithJoker / static_cast<double>(DEALS), 1.0 - noJoker, 0.02);
    for (const int count : jokerSuits) {
        // An even split would give each suit a quarter of the jokers. Asking for more than an
        // eighth leaves wide room for chance but still catches a suit that is missing or rare.
        EXPECT_GT(count, handsWithJoker / 8);
    }
}

TEST_F(DealingTest, JokerDrawMayReturnADiscardedJokerButNeverAddsASecond) {
    Use(M::JOKERS_WILD_MODE);
    int discardedJokers = 0;
    int returnedJokers = 0;
    for (int round = 0; round < 4'000; ++round) {
        const CardHand dealt = Deal();
        // CARD_COUNT is one past the last slot and stands for a hand without a joker.
        std::size_t jokerSlot = CARD_COUNT;
        for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
            if (dealt[slot].number == H::JOKER_NUMBER) {
                jokerSlot = slot;
            }
        }
        // Hold the joker in odd rounds and throw everything away in even ones.
        CardMarks held{};
        // An odd round whose deal has no joker holds nothing, like an even one.
        const bool holdJoker = round % 2 == 1 && jokerSlot < CARD_COUNT;
        if (holdJoker) {
            held[jokerSlot] = true;
        }
        const CardHand drawn = Draw(dealt, held);
        int jokers = 0;
        for (std::size_t slot = 0; slot < drawn.size(); ++slot) {
            ASSERT_NE(drawn[slot].number, 14);
            if (drawn[slot].number == H::JOKER_NUMBER) {
                ++jokers;
                // Jokers skip the comparison with the dealt cards, since a discarded joker is the
                // one card that may come back.
                continue;
            }
            if (!held[slot]) {
                for (const CardInfoData& card : dealt) {
                    ASSERT_FALSE(drawn[slot].IsEqualObject(card));
                }
            }
        }
        ASSERT_LE(jokers, 1);
        if (holdJoker) {
            ASSERT_EQ(jokers, 1);
        } else if (jokerSlot < CARD_COUNT) {
            ++discardedJokers;
            returnedJokers += jokers;
        }
    }
    // About 640 are expected, from 2,000 even rounds with a joker in some 32% of the deals. The
    // lower limit makes sure the next check rests on enough cases.
    ASSERT_GT(discardedJokers, 100);
    EXPECT_GT(returnedJokers, 0);
}

TEST_F(DealingTest, SetCuttentBetCountKeepsTheBetWithinOneToMax) {
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& [bet, stored] : cases) {
        PokerHandsManager::SetCuttentBetCount(bet, BET_MAX_COUNT);
        EXPECT_EQ(PokerHandsManager::CurrentBetCount(), stored) << bet;
    }
}

TEST_F(DealingTest, RedrawThresholdsByModeGroupAndBet) {
    // Entry i belongs to bet i + 1, so bet 4 in a mode of the last group reads others[3] = 21.
    const std::array<int, 5> deuces = {27, 27, 27, 28, 28};
    const std::array<int, 5> jokers = {20, 19, 15, 15, 14};
    const std::array<int, 5> others = {20, 20, 15, 21, 20};
    for (int mode = 0; mode < POKER_MODE_COUNT; ++mode) {
        const bool deucesGroup = mode == 1 || mode == 6 || mode == 7 || mode == 8;
        const std::array<int, 5>& row = deucesGroup ? deuces : (mode == 2 ? jokers : others);
        PokerHandsManager::SetCurrentMode(static_cast<M>(mode));
        for (int bet = 1; bet <= 5; ++bet) {
            PokerHandsManager::SetCuttentBetCount(bet, BET_MAX_COUNT);
            EXPECT_EQ(PokerHandsManager::GetRedrawProbability(), row[static_cast<std::size_t>(bet - 1)])
                << "mode " << mode << " bet " << bet;
        }
    }
    // At bet 4 the three rows hold 28, 15 and 21, so the value 21 shows that this mode belongs
    // with the others and not with the deuces group, whatever its name suggests.
    PokerHandsManager::SetCurrentMode(M::SUPER_BONUS_DEUCES_WILD_MODE);
    PokerHandsManager::SetCuttentBetCount(4, BET_MAX_COUNT);
    EXPECT_EQ(PokerHandsManager::GetRedrawProbability(), 21);
}

TEST_F(DealingTest, GoldenRuleRollsOnceAfterALossAtTheTableRate) {
    struct Case {
        M mode;
        int bet;
        // The rate is one point above the threshold of the mode and bet: 20 redraws 21 times in
        // 100, 28 gives 29 and 14 gives 15.
        double redrawRate;
    };
    const Case cases[] = {
        {M::JACKS_OR_BETTER_MODE, 5, 0.21},
        {M::DEUCES_WILD_MODE, 5, 0.29},
        {M::JOKERS_WILD_MODE, 1, 0.21},
        {M::JOKERS_WILD_MODE, 5, 0.15},
    };
    constexpr int TRIALS = 20'000;
    for (const Case& test : cases) {
        Use(test.mode, HandPlay::Single, test.bet);
        int redraws = 0;
        for (int trial = 0; trial < TRIALS; ++trial) {
            // Saving a loss starts a new game with an unused roll, so each trial is independent of
            // the last.
            PokerHandsManager::SaveGameResult(H::HIGH_CARD);
            // A winning draw is always kept and does not use up the roll.
            ASSERT_TRUE(PokerHandsManager::CheckGoldenRule(H::TWO_PAIR));
            ASSERT_FALSE(PokerHandsManager::DidRedraw());
            // False asks for a redraw. DidRedraw must be true afterwards in either case, so it
            // tells that the roll was used and not that cards were redrawn.
            redraws += PokerHandsManager::CheckGoldenRule(H::HIGH_CARD) ? 0 : 1;
            ASSERT_TRUE(PokerHandsManager::DidRedraw());
            // The roll happens at most once per game.
            ASSERT_TRUE(PokerHandsManager::CheckGoldenRule(H::HIGH_CARD));
        }
        // With 20,000 trials the standard deviation is about 0.003, so 0.012 allows close to four
        // of them.
        EXPECT_NEAR(redraws / static_cast<double>(TRIALS), test.redrawRate, 0.012)
            << GetModeName(test.mode) << " bet " << test.bet;
    }
}

TEST_F(DealingTest, GoldenRuleNeverRollsAfterAWinOrOnTheFirstGame) {
    Use(M::JACKS_OR_BETTER_MODE);
    for (int trial = 0; trial < 500; ++trial) {
        // No result has been saved since the reset, so there is no lost game to react to.
        ASSERT_TRUE(PokerHandsManager::CheckGoldenRule(H::HIGH_CARD));
    }
    // Catches a roll that took place but happened to keep the hand, which the return values alone
    // would not show.
    EXPECT_FALSE(PokerHandsManager::DidRedraw());
    PokerHandsManager::SaveGameResult(H::JACKS_OR_BETTER);
    for (int trial = 0; trial < 500; ++trial) {
        ASSERT_TRUE(PokerHandsManager::CheckGoldenRule(H::HIGH_CARD));
    }
    EXPECT_FALSE(PokerHandsManager::DidRedraw());
}

TEST_F(DealingTest, DrawIsRedoneOnlyAfterALossAndOnlyForALosingDraw) {
    Use(M::JACKS_OR_BETTER_MODE);
    constexpr int ROUNDS = 6'000;
    const CardMarks holdNothing{};

    // Without a loss before, the draw is never redone; this measures how often it loses.
    int losses = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // A saved win before each round keeps the golden rule from rolling, so this loop sees
        // plain draws only.
        PokerHandsManager::SaveGameResult(H::JACKS_OR_BETTER);
        const CardHand drawn = Draw(Deal(), holdNothing);
        ASSERT_EQ(PokerHandsManager::LastDrawAttempts(), 1);
        losses += PokerHandsManager::FindHands(drawn) == H::HIGH_CARD ? 1 : 0;
    }

    // After a loss, a losing first attempt is redone 21 times in 100 at bet 5.
    int redraws = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // The loss is saved again for every round, because each round needs a fresh roll.
        PokerHandsManager::SaveGameResult(H::HIGH_CARD);
        // Only the number of attempts matters here, so the drawn hand is dropped.
        Draw(Deal(), holdNothing);
        const int attempts = PokerHandsManager::LastDrawAttempts();
        ASSERT_GE(attempts, 1);
        ASSERT_LE(attempts, 2);
        redraws += attempts == 2 ? 1 : 0;
    }
    const double lossRate = losses / static_cast<double>(ROUNDS);
    // A redraw needs a losing first attempt and then the roll, so the two rates multiply: if half
    // of the draws lost, 0.5 * 0.21 = 0.105 of the rounds would be redone.
    EXPECT_NEAR(redraws / static_cast<double>(ROUNDS), lossRate * 0.21, 0.015);
}

TEST_F(DealingTest, SaveGameResultCountsAndLinksGames) {
    Use(M::JACKS_OR_BETTER_MODE);
    PokerHandsManager::SaveGameResult(H::HIGH_CARD);
    EXPECT_EQ(PokerHandsManager::PreviousHandCode(), H::HIGH_CARD);
    // Uses up the roll of this game, so that the last check can show that saving a result makes it
    // available again.
    PokerHandsManager::CheckGoldenRule(H::HIGH_CARD);
    EXPECT_TRUE(PokerHandsManager::DidRedraw());
    PokerHandsManager::SaveGameResult(H::FLUSH);
    PokerHandsManager::SaveGameResult(H::TWO_PAIR);
    // Three results were saved, and the flush and the two pair count as wins.
    EXPECT_EQ(PokerHandsManager::PlayedCount(), 3.0F);
    EXPECT_EQ(PokerHandsManager::WinCount(), 2.0F);
    EXPECT_EQ(PokerHandsManager::PreviousHandCode(), H::TWO_PAIR);
    EXPECT_FALSE(PokerHandsManager::DidRedraw());
}

TEST_F(DealingTest, GoldenRuleCountersPersistAndPrint) {
    MemoryStore store;
    // Loading from an empty store starts both counters at 1, while a reset leaves them at 0, as
    // the later check shows.
    PokerHandsManager::LoadGoldenRuleSetting(store);
    EXPECT_EQ(PokerHandsManager::GetWinningRuleString(), "1/1(100%)");
    PokerHandsManager::SaveGameResult(H::HIGH_CARD);
    PokerHandsManager::SaveGameResult(H::HIGH_CARD);
    EXPECT_EQ(PokerHandsManager::GetWinningRuleString(), "1/3(33.33%)");
    PokerHandsManager::SaveGameResult(H::FLUSH);
    EXPECT_EQ(PokerHandsManager::GetWinningRuleString(), "2/4(50%)");
    PokerHandsManager::SaveGoldenRuleSetting(store);
    // The fallback of 0 differs from the expected value, so a key that was never written fails the
    // check.
    EXPECT_EQ(store.GetFloat("PLAYED_COUNT", 0.0F), 4.0F);
    EXPECT_EQ(store.GetFloat("WIN_COUNT", 0.0F), 2.0F);

    // Clears the counters in memory, so the values seen after the next load can only come from the
    // store. It also covers the case of no games, which prints 0%.
    PokerHandsManager::ResetState();
    EXPECT_EQ(PokerHandsManager::GetWinningRuleString(), "0/0(0%)");
    PokerHandsManager::LoadGoldenRuleSetting(store);
    EXPECT_EQ(PokerHandsManager::PlayedCount(), 4.0F);
    EXPECT_EQ(PokerHandsManager::WinCount(), 2.0F);
}

// The share of dealt cards matching a rank test, and of dealt hands holding a repeated rank.
struct DealShape {
    double rankShare = 0.0;
    // A second rank test on the same deals, so one sample can show a damped rank next to another
    // one.
    double secondRankShare = 0.0;
    double repeatShare = 0.0;
};

// Deals the hands and counts matches with the random source installed by SetUp, and leaves the
// given mode and hand play set. The two rank shares are per card and the repeat share is per hand,
// so a hand with two pairs or three of a kind still counts as one repeat.
template <typename RankTest, typename SecondTest>
DealShape MeasureDeals(const M mode, const HandPlay play, const int deals, RankTest rankTest, SecondTest secondTest) {
    PokerHandsManager::SetCurrentMode(mode);
    PokerHandsManager::SetHandPlay(play);
    int matches = 0;
    int secondMatches = 0;
    int repeats = 0;
    for (int deal = 0; deal < deals; ++deal) {
        CardHand hand;
        ResetHand(hand);
        PokerHandsManager::ShuffleCard(hand);
        bool repeated = false;
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            matches += rankTest(hand[slot].number) ? 1 : 0;
            secondMatches += secondTest(hand[slot].number) ? 1 : 0;
            for (std::size_t other = slot + 1; other < hand.size(); ++other) {
                repeated = repeated || hand[slot].number == hand[other].number;
            }
        }
        repeats += repeated ? 1 : 0;
    }
    const double cards = deals * static_cast<double>(CARD_COUNT);
    return {matches / cards, secondMatches / cards, repeats / static_cast<double>(deals)};
}

TEST_F(DealingTest, MultiHandDampingMakesHighCardsWildCardsAndPairsRarer) {
    constexpr int DEALS = 4'000;
    const auto faces = [](const int rank) { return rank >= 11 && rank <= 13; };
    const auto aces = [](const int rank) { return rank == 1; };
    const DealShape singleJacks = MeasureDeals(M::JACKS_OR_BETTER_MODE, HandPlay::Single, DEALS, faces, aces);
    const DealShape multiJacks = MeasureDeals(M::JACKS_OR_BETTER_MODE, HandPlay::Multi, DEALS, faces, aces);
    // Faces are 12 of 52 cards, about 0.231 of a single-hand deal, so the multi-hand share must
    // fall to about 0.20 or lower.
    EXPECT_LT(multiJacks.rankShare, singleJacks.rankShare - 0.03);
    // The limit is one-sided: aces may take up places the face cards lose, but they must not
    // become clearly rarer.
    EXPECT_GT(multiJacks.secondRankShare, singleJacks.secondRankShare - 0.01);
    // About 49% of uniform five-card hands repeat a rank, so damping has to bring this below
    // roughly 39%.
    EXPECT_LT(multiJacks.repeatShare, singleJacks.repeatShare - 0.1);

    const auto deuces = [](const int rank) { return rank == 2; };
    // The damped rank comes first again, which makes the faces the second test here and the
    // deuces, about 0.077 of a single-hand deal, the first.
    const DealShape singleDeuces = MeasureDeals(M::DEUCES_WILD_MODE, HandPlay::Single, DEALS, deuces, faces);
    const DealShape multiDeuces = MeasureDeals(M::DEUCES_WILD_MODE, HandPlay::Multi, DEALS, deuces, faces);
    EXPECT_LT(multiDeuces.rankShare, singleDeuces.rankShare - 0.02);
    // Deuces Wild damps no face cards.
    EXPECT_NEAR(multiDeuces.secondRankShare, singleDeuces.secondRankShare, 0.03);
    EXPECT_LT(multiDeuces.repeatShare, singleDeuces.repeatShare - 0.1);

    const auto kings = [](const int rank) { return rank == 13; };
    const auto jokers = [](const int rank) { return rank == H::JOKER_NUMBER; };
    const DealShape singleJokers = MeasureDeals(M::JOKERS_WILD_MODE, HandPlay::Single, DEALS, kings, jokers);
    const DealShape multiJokers = MeasureDeals(M::JOKERS_WILD_MODE, HandPlay::Multi, DEALS, kings, jokers);
    EXPECT_LT(multiJokers.rankShare, singleJokers.rankShare - 0.01);
    // These shares are per card. A joker in 32% of the single hands is 0.32 / 5 = 0.064 of the
    // cards, and 12.9% of the multi hands is about 0.026, so the margin of 0.01 is met with room
    // to spare.
    EXPECT_LT(multiJokers.secondRankShare, singleJokers.secondRankShare - 0.01);
    EXPECT_LT(multiJokers.repeatShare, singleJokers.repeatShare - 0.1);
    // A hand holds one joker at most, and a joker that the pair or trip check sends back
    // still counts as placed, so about 12.9 % of multi-hand deals hold one (19 % if it
    // did not count).
    EXPECT_NEAR(multiJokers.secondRankShare * static_cast<double>(CARD_COUNT), 0.129, 0.02);

    // Modes without rank damping keep the single-hand share of face cards.
    const DealShape multiBonus = MeasureDeals(M::BONUS_POKER_MODE, HandPlay::Multi, DEALS, faces, aces);
    // The single-hand deals of the other mode can serve as the baseline, because there every card
    // of the standard deck is equally likely.
    EXPECT_NEAR(multiBonus.rankShare, singleJacks.rankShare, 0.03);
}

TEST_F(DealingTest, TheSameSeedReplaysTheSameCards) {
    Use(M::DEUCES_WILD_MODE, HandPlay::Multi);
    // Reseeding the fixture's object has to reach the manager, which therefore must draw from
    // m_random itself and not from a copy. The second deal must also not depend on anything left
    // over from the first.
    m_random.Seed(99);
    const CardHand first = Deal();
    m_random.Seed(99);
    const CardHand second = Deal();
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace casino
