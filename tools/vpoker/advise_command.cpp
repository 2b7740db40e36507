/*
 * Ranks the 32 ways of holding a dealt hand by expected value and prints them as a table or as one
 * JSON object. The options are read before the cards, because the game they select decides which
 * deck the cards are parsed against. The cards then become analysis indexes, a hold evaluator is
 * loaded or built, and its ranking feeds both outputs. Bit i of a hold's mask stands for the i-th
 * card as typed, so the hand's order has to stay the same from parsing to printing.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analysis_options.h"
#include "commands.h"
#include "options.h"
#include "poker/analysis/hold_cache.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/card_text.h"

namespace casino::vpoker {

namespace {

constexpr OptionSpec OPTIONS[] = {{"--mode", OptionKind::Value},     {"--bet", OptionKind::Value},
                                  {"--deck", OptionKind::Value},     {"--paytable", OptionKind::Value},
                                  {"--threads", OptionKind::Value},  {"--no-cache", OptionKind::Flag},
                                  {"--json", OptionKind::Flag}};

int RunAdvise(const Arguments arguments) {
    std::string error;
    const std::optional<Options> options = Options::Parse(arguments, OPTIONS, error);
    if (!options) {
        return UsageError("advise", error);
    }
    std::optional<AnalysisGame> setup = ReadAnalysisGame(*options, error);
    if (!setup) {
        return UsageError("advise", error);
    }
    // The joker comes from the game definition, not from --deck, which picks the odds model.
    // ReadAnalysisGame therefore has to succeed before the hand can be parsed.
    const DeckKind deck = setup->game.joker == analysis::JokerCard::kPresent ? DeckKind::WithJoker : DeckKind::Standard;
    const std::optional<CardHand> hand = ParseHand(options->Positionals(), deck, &error);
    if (!hand) {
        return UsageError("advise", error);
    }
    analysis::FiveCards cards{};
    // Copies slot by slot without sorting, so that the masks RankHolds returns can be applied to
    // the typed hand as well.
    for (std::size_t slot = 0; slot < hand->size(); ++slot) {
        cards[slot] = analysis::CardOf((*hand)[slot]).value_or(0);
    }

    // Declared empty outside the try block because the ranking below needs it after the block
    // ends. A failure returns from the catch, so it holds a value from there on.
    std::optional<analysis::HoldEvaluator> evaluator;
    try {
        evaluator = analysis::LoadOrBuildHoldEvaluator(
            setup->game, setup->bet, setup->deck, analysis::ResolveThreadCount(setup->threads),
            options->Has("--no-cache") ? analysis::CacheUse::kBypass : analysis::CacheUse::kReadWrite,
            analysis::HoldCacheDirectory());
    } catch (const std::exception& failure) {
        fmt::print(stderr, "vpoker advise: {}\n", failure.what());
        return EXIT_FAILURE_STATUS;
    }
    const std::array<analysis::HoldValue, 32> holds = evaluator->RankHolds(cards);

    // Turns a mask into card texts: mask 5 has bits 0 and 2 set and gives the first and third
    // cards, while mask 0, which discards everything, gives an empty list.
    auto heldCards = [&](const unsigned mask) {
        std::vector<std::string> texts;
        for (std::size_t slot = 0; slot < hand->size(); ++slot) {
            if ((mask & (1u << slot)) != 0) {
                texts.push_back(CardText((*hand)[slot]));
            }
        }
        return texts;
    };
    // A floating-point bet keeps the fractions in the divisions below. The accepted range starts
    // at 1, so it is not zero.
    const long double bet = setup->bet;
    if (options->Has("--json")) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const analysis::HoldValue& hold : holds) {
            std::vector<int> positions;
            // The positions count from 0 and tell apart what the card texts alone do not: where in
            // the typed hand each held card stands.
            for (int slot = 0; slot < CARD_COUNT; ++slot) {
                if ((hold.mask & (1u << slot)) != 0) {
                    positions.push_back(slot);
                }
            }
            list.push_back({{"held", heldCards(hold.mask)},
                            {"positions", positions},
                            {"ev", static_cast<double>(hold.credits / bet)},
                            {"credits", static_cast<double>(hold.credits)}});
        }
        const nlohmann::ordered_json document = {
            {"mode", ToInt(setup->mode)}, {"name", setup->game.name},       {"bet", setup->bet},
            {"deck", DeckName(setup->deck)}, {"hand", HandText(*hand)}, {"holds", list},
        };
        fmt::print("{}\n", document.dump());
        return EXIT_OK;
    }
    fmt::print("{} ({}), bet {}, {} deck: {}\n", setup->game.name, ToInt(setup->mode), setup->bet,
               DeckName(setup->deck), HandText(*hand));
    fmt::print("{:>3}  {:<16}{:>14}{:>14}{:>12}\n", "#", "hold", "ev/credit", "credits", "cost");
    for (std::size_t rank = 0; rank < holds.size(); ++rank) {
        std::string text;
        for (std::size_t slot = 0; slot < hand->size(); ++slot) {
            text += slot == 0 ? "" : " ";
            // A discarded card prints as two dashes, so the held ones keep their places: mask 5 on
            // As Ks Qs Js 9s gives "As -- Qs -- --", which fits the 16-character column.
            text += (holds[rank].mask & (1u << slot)) != 0 ? CardText((*hand)[slot]) : "--";
        }
        // The cost is measured against the first entry, which relies on the ranking being best
        // first. With a bet of 5, a best hold worth 4 credits and this one worth 3, it is (4 - 3)
        // / 5 = 0.2; the first row shows 0.
        fmt::print("{:>3}  {:<16}{:>14.6f}{:>14.4f}{:>12.6f}\n", rank + 1, text,
                   static_cast<double>(holds[rank].credits / bet), static_cast<double>(holds[rank].credits),
                   static_cast<double>((holds[0].credits - holds[rank].credits) / bet));
    }
    return EXIT_OK;
}

} // namespace

// The extern declaration in commands.h gives this constant external linkage. Without that include
// a const at namespace scope would be local to its file, and the command table could not link to
// it.
const Command ADVISE_COMMAND{
    "advise",
    "the expected value of all 32 holds of a hand, best first",
    "vpoker advise --mode M [--bet B] [--deck standard|game] [--paytable FILE] C1 C2 C3 C4 C5 [--json]\n"
    "  --mode M          the mode (\"vpoker modes\")\n"
    "  --bet B           credits bet, 1 to 5 (default 5)\n"
    "  --deck D          standard (default) or game, as for \"vpoker analyze\"\n"
    "  --paytable FILE   another pay table, as for \"vpoker analyze\"\n"
    "  --threads N       threads for building the hold values the first time\n"
    "  --no-cache        neither read nor write the hold values cache\n"
    "  --json            print one JSON object\n"
    "  C1..C5            the dealt cards, e.g. As Ks Qs Js 9s (JK is the joker)\n"
    "ev/credit is the average return per credit bet, credits the average credits won at bet B,\n"
    "cost what a hold gives up against the best one, per credit bet. The hold values are kept in\n"
    "$XDG_CACHE_HOME/casino/ (or ~/.cache/casino/) after the first use of a pay table and bet.",
    RunAdvise,
};

} // namespace casino::vpoker
