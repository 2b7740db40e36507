#include "poker/analysis/analyzer.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "poker/analysis/combinations.h"
#include "poker/analysis/draw_tables.h"
#include "poker/analysis/hold_evaluator.h"

namespace casino::analysis {

namespace {

struct Totals {
    long double credits = 0;
    ClassChances classes{};
    std::array<HoldSizeResult, 6> holdSizes{};
};

// The deals' terms take tens of megabytes. Memory that fresh costs a page fault per page on
// every analysis, which on many cores takes longer than the sums themselves, so an analysis
// on several threads uses one buffer kept for the process, each in turn; one on a single
// thread (as the game's own runs in the background), or one beside another, takes a
// buffer of its own and gives it back. Every term is written before it is read, so the
// buffer is never cleared.
class TermBuffer {
public:
    TermBuffer(const std::size_t size, const int threads) {
        if (threads > 1) {
            m_use = std::unique_lock(Mutex(), std::try_to_lock);
        }
        m_terms = m_use.owns_lock() ? &Kept() : &m_own;
        if (m_terms->size() < size) {
            m_terms->resize(size);
        }
    }
    long double* Data() { return m_terms->data(); }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<long double>& Kept() {
        static std::vector<long double> terms;
        return terms;
    }

    std::unique_lock<std::mutex> m_use;
    std::vector<long double> m_own;
    std::vector<long double>* m_terms = nullptr;
};

} // namespace

AnalysisResult Analyze(const GameDefinition& game, const int bet, const DeckModel deck, const int threads,
                       const ProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const int workers = ResolveThreadCount(threads);
    const ProgressCallback tableProgress =
        progress ? ProgressCallback([&](const double f) { progress(0.6 * f); }) : ProgressCallback{};
    const DrawTables tables = DrawTables::Build(HandClasses::Grade(game, workers), workers, tableProgress);
    const HoldEvaluator evaluator = HoldEvaluator::Build(tables, game.rows, bet, deck, workers);

    // Each deal's terms are kept and then added up in the order of the deals, so the sums
    // come out the same to the last bit whatever the thread count.
    const auto& classes = tables.Hands().SuitClasses();
    const auto payClasses = static_cast<std::size_t>(tables.Hands().ClassCount());
    const std::size_t stride = payClasses + 2; // the credits, the chance, the class chances
    const std::size_t deals = classes.size();
    TermBuffer buffer(deals * stride, workers);
    long double* const terms = buffer.Data();
    std::vector<std::uint8_t> heldCards(classes.size());
    ParallelFor(
        static_cast<std::int64_t>(classes.size()), 512, workers,
        [&](const std::int64_t begin, const std::int64_t end, int) {
            for (std::int64_t i = begin; i < end; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const SuitClass& deal = classes[at];
                const HoldEvaluator::DealOutcome outcome = evaluator.EvaluateDeal(tables, deal.cards, deal.payClass);
                const long double chance = evaluator.DealChance(deal.cards) * deal.members;
                // By column, so that each sum below reads its terms in a row.
                terms[at] = chance * outcome.credits;
                terms[deals + at] = chance;
                for (std::size_t c = 0; c < payClasses; ++c) {
                    terms[(2 + c) * deals + at] = chance * outcome.finalClasses[c];
                }
                heldCards[at] = static_cast<std::uint8_t>(BitCount(outcome.best));
            }
        },
        progress ? ProgressCallback([&](const double f) { progress(0.6 + 0.4 * f); }) : ProgressCallback{});

    // Every column is summed in the order of the deals, the columns side by side.
    Totals sum;
    std::vector<long double> columns(stride, 0);
    ParallelFor(static_cast<std::int64_t>(stride), 1, workers, [&](const std::int64_t begin, const std::int64_t end, int) {
        for (auto column = static_cast<std::size_t>(begin); column < static_cast<std::size_t>(end); ++column) {
            long double total = 0;
            for (std::size_t at = 0; at < deals; ++at) {
                total += terms[column * deals + at];
            }
            columns[column] = total;
        }
    });
    sum.credits = columns[0];
    for (std::size_t c = 0; c < payClasses; ++c) {
        sum.classes[c] = columns[2 + c];
    }
    // The chance per hold size is summed in deal order too, and stays on this thread.
    for (std::size_t at = 0; at < classes.size(); ++at) {
        auto& size = sum.holdSizes[heldCards[at]];
        size.deals += classes[at].members;
        size.chance += terms[deals + at];
    }

    AnalysisResult result;
    result.game = game.name;
    result.bet = evaluator.Bet();
    result.deck = deck;
    result.deckCards = tables.DeckCards();
    result.returnRate = sum.credits / result.bet;
    result.holdSizes = sum.holdSizes;
    result.deals = Binomial(tables.DeckCards(), kHandSize);
    result.suitClasses = static_cast<std::int64_t>(classes.size());
    result.losingChance = sum.classes[0];
    for (std::size_t row = 0; row < game.rows.size(); ++row) {
        RowResult entry;
        entry.row = static_cast<int>(row);
        entry.title = game.rows[row].title;
        entry.credits = game.rows[row].credits[static_cast<std::size_t>(result.bet - 1)];
        result.rows.push_back(entry);
    }
    for (int c = 1; c < tables.Hands().ClassCount(); ++c) {
        RowResult& entry = result.rows[static_cast<std::size_t>(tables.Hands().RowOfClass(c))];
        entry.chance = sum.classes[static_cast<std::size_t>(c)];
        entry.contribution = entry.chance * static_cast<long double>(entry.credits) / result.bet;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace casino::analysis
