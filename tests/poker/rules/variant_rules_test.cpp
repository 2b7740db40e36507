// The HELP page's rules text: the wild cards of each family and the short forms of the
// hand names, explained exactly where the variant's pay table uses them.

#include <gtest/gtest.h>

#include <string>

#include "poker/rules/poker_hands_manager.h"
#include "poker/rules/variant_rules.h"

namespace casino {
namespace {

// One variant with the wild card phrase its text must hold, and whether its pay table uses each of
// the two short forms.
struct RulesCase {
    PokerMode m_mode;
    std::string_view m_wild;
    bool m_explainsDeuces;
    bool m_explainsFifthCard;
};

TEST(VariantRules, EachVariantSaysItsWildCardsAndExplainsOnlyTheShortFormsItUses) {
    for (const RulesCase c : {
             RulesCase{PokerMode::JACKS_OR_BETTER_MODE, "No card is wild.", false, false},
             RulesCase{PokerMode::DEUCES_WILD_MODE, "All four 2s", true, false},
             RulesCase{PokerMode::BONUS_DEUCES_WILD_MODE, "All four 2s", true, true},
             RulesCase{PokerMode::JOKERS_WILD_MODE, "A joker joins the deck", false, false},
             RulesCase{PokerMode::DOUBLE_DOUBLE_BONUS_POKER_MODE, "No card is wild.", false, true},
         }) {
        // The rows come from the variant's own evaluator, so the expected text follows its real
        // pay table and no current mode has to be set.
        const HandCategories rows = PokerHandsManager::EvaluatorFor(c.m_mode).GetHandCategories();
        const std::string text = VariantRulesText(c.m_mode, rows);
        const std::string name(GetModeName(c.m_mode));
        EXPECT_NE(text.find(c.m_wild), std::string::npos) << name;
        // Comparing with the flag checks both directions: Deuces Wild must explain the form, and
        // Jacks or Better must not mention it.
        EXPECT_EQ(text.find("\"- DS\"") != std::string::npos, c.m_explainsDeuces) << name;
        const bool fifth = text.find("as the fifth card") != std::string::npos;
        EXPECT_EQ(fifth, c.m_explainsFifthCard) << name;
        EXPECT_NE(text.find(rows.back().at("title")), std::string::npos) << name << ": the lowest paying hand";
    }
}

TEST(VariantRules, AnEmptyPayTableStillGivesTheRoundAndTheWildCards) {
    // Without rows no short form can be in use, so the whole section on hand names is left out.
    // The round and the wild cards depend on the mode alone and stay.
    const std::string text = VariantRulesText(PokerMode::DEUCES_WILD_MODE, {});
    EXPECT_NE(text.find("DRAW"), std::string::npos);
    EXPECT_NE(text.find(WildCardRule(PokerMode::DEUCES_WILD_MODE)), std::string::npos);
    EXPECT_EQ(text.find("IN THE HAND NAMES"), std::string::npos);
}

} // namespace
} // namespace casino
