/*
 * Plays seeded rounds through PokerHandsManager and reports how often each final hand came up, how
 * often the draw was repeated and what was paid back. The manager is driven through static calls
 * and keeps its settings between them, so RunDeal sets the random source, mode, hand play and bet
 * before Play starts and resets the state afterwards. Within a round the order matters too: the
 * winning marks and the number of draw attempts are read right after the calls they describe.
 * Counts are kept by hand code, and the pay table's rows give the order of the report.
 */
#include <map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "options.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {
    {"--mode", OptionKind::Value}, {"--rounds", OptionKind::Value}, {"--seed", OptionKind::Value},
    {"--bet", OptionKind::Value},  {"--multi", OptionKind::Flag},   {"--json", OptionKind::Flag},
};

// A count of rounds the command finishes in minutes at the rules' speed.
constexpr std::int64_t MAX_ROUNDS = 1'000'000'000;

// Sums over a whole run. The redraws count rounds and not attempts: a round whose draw took three
// attempts adds one.
struct DealTotals {
    std::map<int, std::int64_t> codeCounts;
    std::int64_t redraws = 0;
    std::int64_t paidCredits = 0;
};

// Plays the rounds as the table does: deal, hold the dealt winning cards, draw through the
// golden rule, grade, pay, and record single-hand results.
DealTotals Play(const std::int64_t rounds, const int bet, const HandPlay play) {
    DealTotals totals;
    // No mode is passed, so the table is that of the manager's current mode, which has to be set
    // before this function is called.
    const PayTable table = PokerHandsManager::GetPayTable();
    // Every code starts with an entry of 0, so that hands which do not occur are still listed; the
    // report looks codes up with at(), which throws when one is absent.
    for (const PayRow& row : table.rows) {
        totals.codeCounts[row.code] = 0;
    }
    // The losing hand is added separately so that it has an entry whether or not the table has a
    // row for it.
    totals.codeCounts[BasePokerHands::HIGH_CARD] = 0;

    CardHand dealt;
    CardHand hand;
    for (std::int64_t round = 0; round < rounds; ++round) {
        // The same hand object serves all rounds, so the last round's cards are cleared before
        // dealing.
        ResetHand(dealt);
        PokerHandsManager::ShuffleCard(dealt);
        PokerHandsManager::FindHands(dealt);
        // Copied now, because FindHands runs again on the drawn hand later in the round and these
        // marks belong to the dealt one.
        const CardMarks held = PokerHandsManager::GetWinningCardIndexes();
        // Held cards are carried over and the other slots emptied for the draw. With slots 0 and 3
        // marked, slots 1, 2 and 4 are reset; with no mark at all, the whole hand is drawn anew.
        for (std::size_t slot = 0; slot < hand.size(); ++slot) {
            hand[slot] = dealt[slot];
            if (!held[slot]) {
                hand[slot].Reset();
            }
        }
        PokerHandsManager::ShuffleCardWithoutHold(hand, dealt);
        totals.redraws += PokerHandsManager::LastDrawAttempts() > 1 ? 1 : 0;
        const int code = PokerHandsManager::FindHands(hand);
        // One count goes up by one each round, so the counts add up to the number of rounds.
        ++totals.codeCounts[code];
        totals.paidCredits += table.Pay(code, bet);
        // Saved results influence the golden rule in later rounds, so multi-hand play leaves them
        // out.
        if (play == HandPlay::Single) {
            PokerHandsManager::SaveGameResult(code);
        }
    }
    return totals;
}

int RunDeal(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("deal", error);
    }
    const std::optional<PokerMode> mode = ReadMode(*options, error);
    if (!mode) {
        return UsageError("deal", error);
    }
    // Presence is checked on its own because ReadInteger takes a fallback value; with this check
    // and the next, the 0 passed for rounds and seed does not stand in for a forgotten option.
    if (!options->Has("--rounds")) {
        return UsageError("deal", "missing --rounds");
    }
    if (!options->Has("--seed")) {
        return UsageError("deal", "missing --seed");
    }
    const std::optional<std::int64_t> rounds = ReadInteger(*options, "--rounds", 1, MAX_ROUNDS, 0, error);
    if (!rounds) {
        return UsageError("deal", error);
    }
    // The value is read as signed but cannot be negative, so the later cast to an unsigned seed
    // keeps it unchanged.
    const std::optional<std::int64_t> seed =
        ReadInteger(*options, "--seed", 0, std::numeric_limits<std::int64_t>::max(), 0, error);
    if (!seed) {
        return UsageError("deal", error);
    }
    const std::optional<std::int64_t> bet = ReadInteger(*options, "--bet", 1, BET_MAX_COUNT, BET_MAX_COUNT, error);
    if (!bet) {
        return UsageError("deal", error);
    }
    if (!options->Positionals().empty()) {
        return UsageError("deal", fmt::format("unexpected argument \"{}\"", options->Positionals().front()));
    }
    const HandPlay play = options->Has("--multi") ? HandPlay::Multi : HandPlay::Single;

    // Kept in this scope until after ResetState, so the source exists for as long as the manager
    // draws from it. The same seed starts the same sequence.
    Random random(static_cast<std::uint64_t>(*seed));
    PokerHandsManager::SetRandom(random);
    PokerHandsManager::SetCurrentMode(*mode);
    PokerHandsManager::SetHandPlay(play);
    PokerHandsManager::SetCuttentBetCount(static_cast<int>(*bet), BET_MAX_COUNT);
    const DealTotals totals = Play(*rounds, static_cast<int>(*bet), play);
    // The manager's state is static and would otherwise outlast this run.
    PokerHandsManager::ResetState();

    const double roundCount = static_cast<double>(*rounds);
    // Divides the credits paid by the credits bet: 1000 rounds at bet 5 stake 5000, so 4500 paid
    // give 0.9. Both factors are at least 1, so the divisor is not zero.
    const double returnPerCredit =
        static_cast<double>(totals.paidCredits) / (roundCount * static_cast<double>(*bet));
    const double redrawRate = static_cast<double>(totals.redraws) / roundCount;

    // Rows in pay-table order, the losing hand last.
    std::vector<int> order;
    // The mode is named explicitly here because the manager has already been reset. The codes have
    // to be those Play entered from its own table, or the lookups below would throw.
    for (const PayRow& row : PokerHandsManager::EvaluatorFor(*mode).GetPayTable().rows) {
        order.push_back(row.code);
    }
    order.push_back(BasePokerHands::HIGH_CARD);

    if (options->Has("--json")) {
        nlohmann::ordered_json hands = nlohmann::ordered_json::array();
        for (const int code : order) {
            // The totals are const, which rules out operator[]; at() works because Play gave each
            // listed code an entry.
            const std::int64_t count = totals.codeCounts.at(code);
            hands.push_back({{"code", code},
                             {"name", BasePokerHands::GetHandCategoryName(code)},
                             {"count", count},
                             {"frequency", static_cast<double>(count) / roundCount}});
        }
        const nlohmann::ordered_json result = {
            {"mode", ToInt(*mode)},
            {"modeName", GetModeName(*mode)},
            {"rounds", *rounds},
            {"seed", *seed},
            {"bet", *bet},
            {"multi", play == HandPlay::Multi},
            {"hands", hands},
            {"redraws", totals.redraws},
            {"redrawRate", redrawRate},
            {"returnPerCredit", returnPerCredit},
        };
        fmt::print("{}\n", result.dump());
        return EXIT_OK;
    }

    fmt::print("mode     {} ({})\n", GetModeName(*mode), ToInt(*mode));
    fmt::print("rounds   {}   seed {}   bet {}   {}\n", *rounds, *seed, *bet,
               play == HandPlay::Multi ? "multi-hand damping" : "single hand");
    fmt::print("\n{:>4}  {:<28}{:>12}{:>12}\n", "code", "final hand", "count", "frequency");
    for (const int code : order) {
        const std::int64_t count = totals.codeCounts.at(code);
        fmt::print("{:>4}  {:<28}{:>12}{:>12.6f}\n", code, BasePokerHands::GetHandCategoryName(code), count,
                   static_cast<double>(count) / roundCount);
    }
    fmt::print("\ngolden-rule redraws  {} ({:.4f} of rounds)\n", totals.redraws, redrawRate);
    // The label names the holding rule because the figure depends on it: this is not the optimal
    // play that "vpoker analyze" assumes, so the two returns can differ even over a long run.
    fmt::print("return per credit    {:.6f}  (holding the dealt winning cards only)\n", returnPerCredit);
    return EXIT_OK;
}

} // namespace

const Command DEAL_COMMAND{
    "deal",
    "play rounds through the real deal and draw and report the statistics",
    "vpoker deal --mode M --rounds N --seed S [--bet B] [--multi] [--json]\n"
    "  --mode M     the mode's number or name (\"vpoker modes\")\n"
    "  --rounds N   rounds to play, 1 to 1000000000\n"
    "  --seed S     the random seed, so a run can be repeated\n"
    "  --bet B      credits bet per round, 1 to 5 (default 5)\n"
    "  --multi      deal with the multi-hand damping (and, as the table does in multi-hand play,\n"
    "               record no single-hand results for the golden rule)\n"
    "  --json       print one JSON object with the counts, redraws and return per credit\n"
    "Each round holds the dealt winning cards, as the table's automatic hold does.",
    RunDeal,
};

} // namespace casino::vpoker
