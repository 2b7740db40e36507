/*
 * Grades one hand of cards under one mode's rules and prints the result as text or JSON. Control
 * runs straight down: arguments become options, options give the mode, the mode picks the deck,
 * and the positional arguments become the hand, with a usage error ending the command at the first
 * step that fails. The mode's evaluator then turns the hand into a code, from which the row, the
 * name and the pay for each bet are looked up.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "options.h"
#include "poker/rules/card_text.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {{"--mode", OptionKind::Value}, {"--json", OptionKind::Flag}};

int RunGrade(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("grade", error);
    }
    const std::optional<PokerMode> mode = ReadMode(*options, error);
    if (!mode) {
        return UsageError("grade", error);
    }
    // The deck is an input to parsing the cards, so the mode has to be known before the hand can
    // be read.
    const DeckKind deck = *mode == PokerMode::JOKERS_WILD_MODE ? DeckKind::WithJoker : DeckKind::Standard;
    const std::optional<CardHand> hand = ParseHand(options->Positionals(), deck, &error);
    if (!hand) {
        return UsageError("grade", error);
    }

    BasePokerHands& evaluator = PokerHandsManager::EvaluatorFor(*mode);
    const int code = evaluator.FindHands(*hand);
    // This call takes no hand, so its marks come from what the evaluator kept from FindHands; keep
    // the two calls in this order.
    const CardMarks marks = evaluator.GetWinningCardIndexes();
    const int row = evaluator.GetHandCategoryIndex(code);
    const PayTable table = evaluator.GetPayTable();
    std::array<std::int64_t, BET_MAX_COUNT> pays{};
    // Bets count from 1 and the array from 0, so the pay for bet 5 lands in pays[4].
    for (int bet = 1; bet <= BET_MAX_COUNT; ++bet) {
        pays[static_cast<std::size_t>(bet - 1)] = table.Pay(code, bet);
    }
    const std::string_view name = BasePokerHands::GetHandCategoryName(code);

    if (options->Has("--json")) {
        const nlohmann::ordered_json result = {
            {"code", code}, {"name", name}, {"row", row}, {"marks", marks}, {"pays", pays},
        };
        fmt::print("{}\n", result.dump());
        return EXIT_OK;
    }
    std::string markText;
    for (std::size_t slot = 0; slot < marks.size(); ++slot) {
        // An unmarked card prints as "..", which keeps the slots in line with the hand: marks on
        // the first and third cards give "As .. Ad .. ..".
        markText += fmt::format("{}{}", slot == 0 ? "" : " ", marks[slot] ? CardText((*hand)[slot]) : "..");
    }
    fmt::print("mode   {} ({})\n", GetModeName(*mode), ToInt(*mode));
    fmt::print("hand   {}\n", HandText(*hand));
    fmt::print("code   {}\n", code);
    fmt::print("name   {}\n", name);
    fmt::print("row    {}\n", row);
    fmt::print("marks  {}\n", markText);
    // The five indexes are written out, so this line has to change along with BET_MAX_COUNT; the
    // JSON array follows it by itself.
    fmt::print("pays   {} {} {} {} {}  (bet 1 to 5)\n", pays[0], pays[1], pays[2], pays[3], pays[4]);
    return EXIT_OK;
}

} // namespace

const Command GRADE_COMMAND{
    "grade",
    "grade five cards under a mode's rules",
    "vpoker grade --mode M C1 C2 C3 C4 C5 [--json]\n"
    "  --mode M   the mode's number or name (\"vpoker modes\")\n"
    "  C1..C5     cards: a rank (A 2 3 4 5 6 7 8 9 T J Q K) and a suit (s h d c), e.g. As Td;\n"
    "             JK is the joker (Jokers Wild only)\n"
    "  --json     print {\"code\", \"name\", \"row\", \"marks\": [5 booleans], \"pays\": [bet 1..5]}",
    RunGrade,
};

} // namespace casino::vpoker
