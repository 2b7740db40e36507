/*
 * Checks the static registry that binds a poker mode to its evaluator. The mode that is set
 * decides which evaluator grades hands, marks the winning cards and supplies the pay table, so a
 * test that grades sets its mode first. That state outlives a test, and the fixture therefore
 * resets it after each one. The mode text and deuces family tests work on plain values and need no
 * fixture.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "hand_text.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/rules/poker_mode.h"

namespace casino {
namespace {

using testing::HandOf;
using H = BasePokerHands;
using M = PokerMode;

class RegistryTest : public ::testing::Test {
protected:
    // A mode or saved result left behind would be seen by the next test.
    // StartsInJokersWildWithNothingBound reads the state without setting it, so it would then
    // depend on the run order.
    void TearDown() override { PokerHandsManager::ResetState(); }
};

TEST_F(RegistryTest, StartsInJokersWildWithNothingBound) {
    EXPECT_EQ(PokerHandsManager::CurrentMode(), M::JOKERS_WILD_MODE);
    EXPECT_TRUE(PokerHandsManager::IsExistJoker());
}

TEST_F(RegistryTest, ModeNamesInOrder) {
    // Indexed by the mode's number, so the order is part of the check. The last entry, 16, repeats
    // entry 0. A new mode needs a new entry here, or the loop reads past the end.
    const char* const names[] = {
        "JACKS OR BETTER",    "DEUCES WILD",       "JOKERS WILD",
        "ALL AMERICAN",       "WHITE HOT ACES",    "ACES AND FACES",
        "DOUBLE DEUCES WILD", "TRIPLE DEUCES WILD", "BONUS DEUCES WILD",
        "DOUBLE BONUS DEUCES WILD", "SUPER BONUS DEUCES WILD", "BONUS POKER DELUXE",
        "BONUS POKER",        "DOUBLE BONUS POKER", "DOUBLE DOUBLE BONUS POKER",
        "TRIPLE DOUBLE BONUS", "JACKS OR BETTER",
    };
    for (int mode = 0; mode < POKER_MODE_COUNT; ++mode) {
        PokerHandsManager::SetCurrentMode(static_cast<M>(mode));
        EXPECT_EQ(PokerHandsManager::GetModeName(), names[mode]) << mode;
        EXPECT_EQ(GetModeName(static_cast<M>(mode)), names[mode]) << mode;
    }
}

TEST_F(RegistryTest, ModesWithoutAnEvaluatorFallBackToJacksOrBetter) {
    // 16 is a mode number without an evaluator of its own; 17, -1 and 99 are no modes at all.
    // Comparing addresses shows that they get the very same object as Jacks or Better.
    for (const int value : {16, 17, -1, 99}) {
        PokerHandsManager::SetCurrentMode(static_cast<M>(value));
        EXPECT_EQ(PokerHandsManager::GetModeName(), "JACKS OR BETTER") << value;
        EXPECT_EQ(&PokerHandsManager::EvaluatorFor(static_cast<M>(value)),
                  &PokerHandsManager::EvaluatorFor(M::JACKS_OR_BETTER_MODE));
        // Jacks or Better grading and its pay table.
        EXPECT_EQ(PokerHandsManager::FindHands(HandOf("Jh 3c Jd 5s 9h")), H::JACKS_OR_BETTER);
        EXPECT_EQ(PokerHandsManager::GetHandCategories().size(), 9U);
        EXPECT_EQ(PokerHandsManager::GetHandCategories()[0].at("bet5"), "1250");
    }
}

TEST_F(RegistryTest, DoubleDeucesGradesAsDeucesAndPaysFromItsOwnTable) {
    PokerHandsManager::SetCurrentMode(M::DOUBLE_DEUCES_WILD_MODE);
    EXPECT_EQ(PokerHandsManager::FindHands(HandOf("2s 2h 2d 2c 9s")), H::FOUR_DEUCES);
    EXPECT_EQ(PokerHandsManager::GetHandCategoryIndex(H::FOUR_DEUCES), 1);
    const HandCategories categories = PokerHandsManager::GetHandCategories();
    EXPECT_EQ(categories[1].at("title"), "FOUR DEUCES");
    EXPECT_EQ(categories[1].at("bet1"), "400");
    EXPECT_EQ(categories[0].at("bet5"), "4000");
}

TEST_F(RegistryTest, BonusPokerDeluxeGradesAsJacksOrBetterWithItsOwnTable) {
    PokerHandsManager::SetCurrentMode(M::BONUS_POKER_DELUXE_MODE);
    // Four aces get the plain four of a kind grade, not one of their own; what differs is the
    // table, where row 2 gives 400 at bet5.
    EXPECT_EQ(PokerHandsManager::FindHands(HandOf("As Ah Ad Ac 3s")), H::FOUR_OF_A_KIND);
    EXPECT_EQ(PokerHandsManager::GetHandCategoryIndex(H::FOUR_OF_A_KIND), 2);
    EXPECT_EQ(PokerHandsManager::GetHandCategories()[2].at("bet5"), "400");
}

TEST_F(RegistryTest, ForwardsMarksNamesAndRowsOfTheBoundEvaluator) {
    PokerHandsManager::SetCurrentMode(M::DEUCES_WILD_MODE);
    // The deuce is wild and turns the pair of kings into three of a kind. The marks "11000" cover
    // the two kings and leave out the deuce that completed the hand.
    EXPECT_EQ(PokerHandsManager::FindHands(HandOf("Ks Kh 5d 8c 2s")), H::THREE_OF_A_KIND);
    EXPECT_EQ(testing::MarksText(PokerHandsManager::GetWinningCardIndexes()), "11000");
    EXPECT_EQ(PokerHandsManager::GetHandCategoryName(H::THREE_OF_A_KIND), "3 OF A KIND");
    EXPECT_EQ(PokerHandsManager::GetHandCategoryIndex(H::THREE_OF_A_KIND), 9);
    // Two pair has no row in this table, and -1 says so. Row 9 above is the last of the ten, so
    // callers must test for -1 before indexing.
    EXPECT_EQ(PokerHandsManager::GetHandCategoryIndex(H::TWO_PAIR), -1);
    EXPECT_EQ(PokerHandsManager::GetPayTable().rows.size(), 10U);
    // Setting the same mode again binds the same evaluator.
    BasePokerHands* const bound = &PokerHandsManager::EvaluatorFor(M::DEUCES_WILD_MODE);
    PokerHandsManager::SetCurrentMode(M::DEUCES_WILD_MODE);
    EXPECT_EQ(&PokerHandsManager::EvaluatorFor(M::DEUCES_WILD_MODE), bound);
}

TEST_F(RegistryTest, EachModeHasItsOwnEvaluator) {
    // Two modes sharing an evaluator would collapse into one entry and bring the size below 16.
    // Mode 16 is left out because it borrows the evaluator of mode 0.
    std::set<const BasePokerHands*> evaluators;
    for (int mode = 0; mode < 16; ++mode) {
        evaluators.insert(&PokerHandsManager::EvaluatorFor(static_cast<M>(mode)));
    }
    EXPECT_EQ(evaluators.size(), 16U);
}

TEST_F(RegistryTest, AModeChangeKeepsTheGoldenRuleState) {
    PokerHandsManager::SetCurrentMode(M::JACKS_OR_BETTER_MODE);
    PokerHandsManager::SetCuttentBetCount(3, 5);
    PokerHandsManager::SaveGameResult(H::HIGH_CARD);
    PokerHandsManager::SetCurrentMode(M::DEUCES_WILD_MODE);
    EXPECT_EQ(PokerHandsManager::PreviousHandCode(), H::HIGH_CARD);
    EXPECT_EQ(PokerHandsManager::CurrentBetCount(), 3);
}

TEST(PokerModeText, ReadsNumbersAndNames) {
    struct Case {
        const char* text;
        int mode;
    };
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"16", 16},
        {"deuces_wild", 1},
        {"Deuces Wild", 1},
        {"DEUCES WILD", 1},
        {"dEuCeS_wIlD", 1},
        {"jacks_or_better", 0},
        {"double_double_bonus_poker", 14},
        {"super bonus_deuces wild", 10},
        {"triple_double_bonus", 15},
    };
    for (const Case& test : cases) {
        const std::optional<M> mode = ParsePokerMode(test.text);
        ASSERT_TRUE(mode.has_value()) << test.text;
        EXPECT_EQ(ToInt(*mode), test.mode) << test.text;
    }
    // Apart from letter case and the choice of space or underscore, the match is exact: part of a
    // name, a doubled or leading separator, a hyphen or a letter after a digit is refused. 17 is
    // one past the last mode.
    for (const char* text : {"", "17", "-1", "deuces", "deuces__wild", " deuces wild", "1x", "jokers-wild"}) {
        EXPECT_FALSE(ParsePokerMode(text).has_value()) << text;
    }
}

TEST(PokerModeText, DeucesFamily) {
    for (int mode = 0; mode < POKER_MODE_COUNT; ++mode) {
        const bool deuces = mode == 1 || (mode >= 6 && mode <= 10);
        EXPECT_EQ(IsDeucesWildFamily(static_cast<M>(mode)), deuces) << mode;
    }
}

} // namespace
} // namespace casino
