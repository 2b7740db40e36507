/*
 * Builds the help text of a variant from a fixed description of a round with the wild card rule,
 * the lowest paying hand and a glossary of short forms. The last two are read from the titles of
 * the rows passed in, so they follow the pay table. With no rows, only the first part appears.
 */
#include "poker/rules/variant_rules.h"

#include <array>

#include <fmt/format.h>

namespace casino {

namespace {

struct ShortForm {
    std::string_view m_mark;
    std::string_view m_meaning;
};

// The short forms the pay tables' hand names use. Each is explained only where a row of
// the variant's table carries it.
constexpr std::array<ShortForm, 7> kShortForms{{
    {"- DS", "\"- DS\": made without any deuce (a natural hand)."},
    {"+ DS", "\"+ DS\": made with one or more deuces."},
    {"+ 1DS", "\"+ 1DS\": made with exactly one deuce."},
    {"+ A", "\"+ A\": with an ace as the fifth card."},
    {"6-K", "\"6-K\": five of a rank from sixes to kings."},
    {"3, 4, 5", "\"3, 4, 5\": five threes, fours or fives."},
    {"2,3,4", "\"ANY 2,3,4\": with a 2, 3 or 4 as the fifth card."},
}};

// The search is a case-sensitive substring match, so a mark must be spelled as in the titles. "+
// 1DS" does not contain "+ DS", which keeps those two forms apart.
bool AnyTitleHas(const HandCategories& rows, std::string_view mark) {
    for (const HandCategory& row : rows) {
        const auto title = row.find("title");
        if (title != row.end() && title->second.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view WildCardRule(PokerMode mode) {
    if (IsDeucesWildFamily(mode)) {
        return "All four 2s (deuces) are wild: each stands for any card that makes the best hand.";
    }
    if (mode == PokerMode::JOKERS_WILD_MODE) {
        return "A joker joins the deck of 52 and is wild: it stands for any card that makes the best hand.";
    }
    return "No card is wild.";
}

std::string VariantRulesText(PokerMode mode, const HandCategories& rows) {
    std::string text = fmt::format(
        "Pick a bet of 1 to 5 credits and press DEAL. Touch the cards you want to keep, then press DRAW: the "
        "others are replaced. The final hand pays as the table shows, in credits for the bet. A press of DEAL, "
        "DRAW or Enter while the cards turn up shows them at once.\n\nWILD CARDS: {}",
        WildCardRule(mode));
    // Calling back() on an empty container is undefined, hence the check. The last row is taken as
    // the lowest, so the rows must run from best to worst.
    if (!rows.empty()) {
        const auto lowest = rows.back().find("title");
        if (lowest != rows.back().end()) {
            text += fmt::format("\n\nThe lowest paying hand is {}.", lowest->second);
        }
    }
    bool headed = false;
    for (const ShortForm& form : kShortForms) {
        if (!AnyTitleHas(rows, form.m_mark)) {
            continue;
        }
        // The heading waits for the first form found, so a table without short forms gets no empty
        // section.
        text += headed ? "\n" : "\n\nIN THE HAND NAMES:\n";
        headed = true;
        text += form.m_meaning;
    }
    return text;
}

} // namespace casino
