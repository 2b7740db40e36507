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

// Every hand code a variant can answer, with its name (the codes in the framework's list
// and HIGH_CARD).
std::vector<int> KnownCodes() {
    std::vector<int> codes;
    for (int code = BasePokerHands::POKER_HAND_BASE_NUMBER + 1; code < BasePokerHands::HIGH_CARD; ++code) {
        if (BasePokerHands::GetHandCategoryName(code) != BasePokerHands::GetHandCategoryName(BasePokerHands::HIGH_CARD)) {
            codes.push_back(code);
        }
    }
    codes.push_back(BasePokerHands::HIGH_CARD);
    return codes;
}

} // namespace

std::optional<int> CardOf(const CardInfoData& card) {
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
    for (const PayRow& row : table.rows) {
        PayLine line;
        line.title = std::string(BasePokerHands::GetHandCategoryName(row.code));
        line.credits = row.pays;
        game.rows.push_back(line);
    }
    game.grade = [&evaluator](const FiveCards& cards) {
        return evaluator.GetHandCategoryIndex(evaluator.FindHands(HandOf(cards)));
    };
    return game;
}

GameDefinition VariantGameWithTable(const PokerMode mode, std::string tableName, std::vector<PayLine> rows,
                                    std::vector<std::string>* unmatchedRows) {
    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(mode);
    auto rowOfCode = std::make_shared<std::map<int, int>>();
    std::vector<bool> matched(rows.size(), false);
    for (const int code : KnownCodes()) {
        const std::string_view name = BasePokerHands::GetHandCategoryName(code);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].title == name) {
                (*rowOfCode)[code] = static_cast<int>(row);
                matched[row] = true;
                break;
            }
        }
    }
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
    game.grading = "mode " + std::to_string(ToInt(mode));
    game.joker = mode == PokerMode::JOKERS_WILD_MODE ? JokerCard::kPresent : JokerCard::kAbsent;
    game.rows = std::move(rows);
    game.grade = [&evaluator, rowOfCode](const FiveCards& cards) {
        const auto found = rowOfCode->find(evaluator.FindHands(HandOf(cards)));
        return found == rowOfCode->end() ? -1 : found->second;
    };
    return game;
}

} // namespace casino::analysis
