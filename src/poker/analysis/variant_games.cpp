/*
 * Translates between the analysis's integer cards and the rules library's card values, and wraps a
 * mode's evaluator as a GameDefinition. The grade callback of a definition rebuilds five integer
 * cards as a CardHand, lets the evaluator produce a hand code and turns that code into an index
 * into the definition's rows, or -1 when no row pays it. VariantGame gets that index from the
 * evaluator itself, VariantGameWithTable from a map built once by matching row titles to hand
 * names. RankHandHolds goes the other way, checking card values before they reach the
 * HoldEvaluator.
 */
#include "poker/analysis/variant_games.h"

#include <map>
#include <memory>

#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::analysis {

namespace {

CardHand HandOf(const FiveCards& cards) {
    CardHand hand{};
    for (std::size_t slot = 0; slot < hand.size(); ++slot) {
        hand[slot] = CardInfoOf(cards[slot]);
    }
    return hand;
}

// Every hand code the variant's grading can answer: the codes of its own pay table, whose rows
// follow the order in which it tries them, and HIGH_CARD for everything else.
std::vector<int> GradedCodes(const PokerMode mode) {
    std::vector<int> codes;
    for (const PayRow& row : PokerHandsManager::EvaluatorFor(mode).GetPayTable().rows) {
        codes.push_back(row.code);
    }
    // Lets a table with a row titled "HIGH CARD" pay the hands that make nothing else.
    codes.push_back(BasePokerHands::HIGH_CARD);
    return codes;
}

} // namespace

std::optional<std::array<HoldValue, 32>> RankHandHolds(const HoldEvaluator& evaluator, const CardHand& hand) {
    FiveCards cards{};
    for (std::size_t slot = 0; slot < hand.size(); ++slot) {
        const std::optional<int> card = CardOf(hand[slot]);
        // The joker counts as a card only when the evaluator's deck has 53 cards.
        if (!card || (*card == kJokerCard && evaluator.DeckCards() != 53)) {
            return std::nullopt;
        }
        cards[slot] = *card;
        // Comparing with the slots already filled also turns away a second joker, since every
        // joker maps to kJokerCard.
        for (std::size_t earlier = 0; earlier < slot; ++earlier) {
            if (cards[earlier] == *card) {
                return std::nullopt;
            }
        }
    }
    return evaluator.RankHolds(cards);
}

std::optional<int> CardOf(const CardInfoData& card) {
    // Tested before the range check, because JOKER_NUMBER (20) lies above the ordinary ranks and
    // would be refused there.
    if (card.number == BasePokerHands::JOKER_NUMBER) {
        return kJokerCard;
    }
    if (card.IsTypeNone() || card.number < 1 || card.number > kRankCount) {
        return std::nullopt;
    }
    return MakeCard(card.number, card.type);
}

CardInfoData CardInfoOf(const int card) {
    if (card == kJokerCard) {
        return CardInfoData(CardInfoData::SPADE_TYPE, BasePokerHands::JOKER_NUMBER);
    }
    return CardInfoData(CardSuit(card), CardRank(card));
}

GameDefinition VariantGame(const PokerMode mode) {
    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
    GameDefinition game;
    game.name = std::string(GetModeName(mode));
    game.grading = "mode " + std::to_string(ToInt(mode));
    game.joker = mode == PokerMode::JOKERS_WILD_MODE ? JokerCard::kPresent : JokerCard::kAbsent;
    const PayTable table = evaluator.GetPayTable();
    // Row order must stay that of the pay table, because grade returns the evaluator's own row
    // index.
    for (const PayRow& row : table.rows) {
        PayLine line;
        line.title = std::string(BasePokerHands::GetHandCategoryName(row.code));
        line.credits = row.pays;
        game.rows.push_back(line);
    }
    // The evaluator is looked up on every call rather than kept, because resetting the rules'
    // registry (as a simulation does) destroys the evaluator singletons.
    game.grade = [mode](const FiveCards& cards) {
        BasePokerHands& grader = PokerHandsManager::EvaluatorFor(mode);
        return grader.GetHandCategoryIndex(grader.FindHands(HandOf(cards)));
    };
    return game;
}

GameDefinition VariantGameWithTable(const PokerMode mode, std::string tableName, std::vector<PayLine> rows,
                                    std::vector<std::string>* unmatchedRows) {
    // Held by shared pointer so that copies of the grade callback use one map, which is not
    // changed after the loop below.
    auto rowOfCode = std::make_shared<std::map<int, int>>();
    std::vector<bool> matched(rows.size(), false);
    for (const int code : GradedCodes(mode)) {
        const std::string_view name = BasePokerHands::GetHandCategoryName(code);
        // The first row with a matching title takes the code. With titles FLUSH, STRAIGHT, FLUSH
        // in a mode that grades flushes, code 152 maps to row 0 and row 2 is reported as
        // unmatched.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].title == name) {
                (*rowOfCode)[code] = static_cast<int>(row);
                matched[row] = true;
                break;
            }
        }
    }
    // Has to run before rows is moved into the game, since it still reads the titles.
    if (unmatchedRows != nullptr) {
        unmatchedRows->clear();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!matched[row]) {
                unmatchedRows->push_back(rows[row].title);
            }
        }
    }
    GameDefinition game;
    game.name = std::move(tableName);
    // Depends on the mode alone, so it equals VariantGame's label for the same mode whatever the
    // pay table.
    game.grading = "mode " + std::to_string(ToInt(mode));
    game.joker = mode == PokerMode::JOKERS_WILD_MODE ? JokerCard::kPresent : JokerCard::kAbsent;
    game.rows = std::move(rows);
    game.grade = [mode, rowOfCode](const FiveCards& cards) {
        const auto found = rowOfCode->find(PokerHandsManager::EvaluatorFor(mode).FindHands(HandOf(cards)));
        return found == rowOfCode->end() ? -1 : found->second;
    };
    return game;
}

} // namespace casino::analysis
