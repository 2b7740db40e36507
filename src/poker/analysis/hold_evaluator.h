#pragma once

// The expected value of every hold of a dealt hand, for one pay table at one bet under one
// deck model. It keeps, for every subset of up to four cards, the total pay of the final hands
// that contain it; a hold's total over the final hands it can become is then an inclusion and
// exclusion over the discarded cards of those totals, and its chance per final hand follows
// from the deck model.

#include <array>
#include <cstdint>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_tables.h"
#include "poker/analysis/game_definition.h"

namespace casino::analysis {

// A hold, as a bit mask over the positions of the cards as given (bit i keeps card i), with
// the credits it returns on average at the evaluator's bet.
struct HoldValue {
    unsigned mask = 0;
    long double credits = 0;
};

// Probability of each pay class of the final hand.
using ClassChances = std::array<long double, kMaxPayClasses>;

class HoldEvaluator {
public:
    // bet is 1 to 5; the pays are the rows' credits in the bet's column.
    static HoldEvaluator Build(const DrawTables& tables, const std::vector<PayLine>& rows, int bet, DeckModel deck,
                               int threads = 1);

    int DeckCards() const { return m_deckCards; }
    int Bet() const { return m_bet; }
    DeckModel Deck() const { return m_deck; }

    // Fills credits[mask] for the 32 holds of a hand whose cards are in ascending order and
    // returns the best hold's mask. Of holds worth exactly the same, the one keeping more
    // cards wins, then the smaller mask.
    unsigned Evaluate(const FiveCards& ascending, std::array<long double, 32>& credits) const;

    // All 32 holds of a hand given in any order (distinct cards of the deck), best first, with
    // masks over the given positions.
    std::array<HoldValue, 32> RankHolds(const FiveCards& cards) const;

    // The chance of each pay class of the final hand after the hold `mask` (over the
    // ascending cards).
    ClassChances FinalClassChances(const DrawTables& tables, const FiveCards& ascending, unsigned mask) const;

    // The final hands of each pay class after a hold, counted in up to two parts with one
    // chance per final hand each (the game's joker draw weighs the hands that take the joker
    // apart from the others); an unused part counts nothing at no chance.
    struct FinalCounts {
        std::array<std::array<std::int32_t, kMaxPayClasses>, 2> counts{};
        std::array<long double, 2> chance{};

        // The chance of a final hand of class c, as FinalClassChances gives it.
        long double Of(const std::size_t c) const {
            long double total = 0;
            for (std::size_t part = 0; part < chance.size(); ++part) {
                total += chance[part] * static_cast<long double>(counts[part][c]);
            }
            return total;
        }
    };

    // What the analysis keeps of a deal: its best hold (as Evaluate chooses it), that hold's
    // credits, and the final hands of each pay class after it.
    struct DealOutcome {
        unsigned best = 0;
        long double credits = 0;
        FinalCounts finalCounts{};
    };
    // How many parts the final counts of this evaluator's deals use.
    std::size_t FinalParts() const { return GameJoker() ? 2 : 1; }
    // The same figures as Evaluate and FinalClassChances give for a deal in ascending order
    // whose own pay class is known.
    DealOutcome EvaluateDeal(const DrawTables& tables, const FiveCards& ascending, int handClass) const;

    // The chance that the deal is this particular set of five cards (ascending).
    long double DealChance(const FiveCards& ascending) const;

    // The pay in credits of a final hand of each class, at the evaluator's bet.
    const std::array<std::int64_t, kMaxPayClasses>& ClassPays() const { return m_classPay; }

    // Binary form for the on-disk cache. Write starts it at a multiple of eight bytes in the
    // stream. Read uses the bytes where they lie (starting at a multiple of eight in memory),
    // keeping `owner` for as long as the evaluator or a copy of it lives, and returns
    // nothing for bytes that do not hold a complete, intact evaluator.
    void Write(std::ostream& out, int threads = 1) const;
    static std::optional<HoldEvaluator> Read(std::span<const std::byte> bytes, std::shared_ptr<const void> owner);

private:
    struct Universe;
    // The mask of the five dealt cards within a universe.
    static constexpr unsigned kDealtCards = 31;
    void FillTotals(const Universe& universe, int handClass, std::array<std::int64_t, 64>& totals) const;
    int HandClassOf(const Universe& universe, unsigned mask) const;
    long double HoldCredit(bool jokerCanCome, const std::array<std::int64_t, 64>& totals, unsigned mask) const;
    void HoldCredits(const Universe& universe, const std::array<std::int64_t, 64>& totals,
                     std::array<long double, 32>& credits) const;
    unsigned BestHold(const std::array<std::int64_t, 64>& totals, const std::array<long double, 32>& credits) const;
    unsigned BestFairHold(const std::array<std::int64_t, 64>& totals) const;
    FinalCounts FinalClassCounts(const DrawTables& tables, const Universe& universe, int handClass,
                                 unsigned mask) const;
    bool GameJoker() const { return m_deck == DeckModel::kGame && m_deckCards == 53; }
    // Whether a discarded or undealt joker can still be drawn after this deal.
    bool JokerCanCome(const FiveCards& ascending) const {
        return GameJoker() && ascending[kHandSize - 1] != kJokerCard;
    }
    void PrepareChances();

    int m_deckCards = 52;
    int m_bet = 1;
    DeckModel m_deck = DeckModel::kStandard;
    std::array<std::int64_t, kMaxPayClasses> m_classPay{};
    // What Build works out; a loaded evaluator reads the same lists where the file lies.
    struct Storage {
        std::array<std::vector<std::int64_t>, kHandSize - 1> totals;
        std::vector<std::int64_t> fourTotals;
        std::vector<std::uint16_t> fourClassOfIndex;
    };
    // Total pay of the final hands containing each subset of 0 to 3 cards, by subset index,
    // and of four cards by their suit class, with the class of each subset index. They view
    // what m_storage keeps, which copies of the evaluator share.
    std::array<std::span<const std::int64_t>, kHandSize - 1> m_totals;
    std::span<const std::int64_t> m_fourTotals;
    std::span<const std::uint16_t> m_fourClassOfIndex;
    std::shared_ptr<const void> m_storage;
    std::shared_ptr<const HandClasses> m_hands;
    // Chance of one particular final hand, by cards drawn: after a fair draw from the cards
    // left, and for the game's joker draw (draw_weights.h) with 47 or 48 ordinary cards left,
    // without and with the joker among the new cards.
    std::array<long double, 6> m_fairChance{};
    // The chance of one particular deal: without the joker (or of any deal of a fair deck),
    // and with it under the game's joker dealing.
    std::array<long double, 2> m_dealChance{};
    std::array<long double, 6> m_without47{}, m_with47{}, m_without48{}, m_with48{};
};

} // namespace casino::analysis
