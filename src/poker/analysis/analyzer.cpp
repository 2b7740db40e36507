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

// The deals' terms take megabytes. Memory that fresh costs a page fault per page on every
// analysis, which on many cores takes longer than the sums themselves, so an analysis on
// several threads uses buffers kept for the process, each in turn; one on a single thread
// (as the game's own runs in the background), or one beside another, takes buffers of its
// own and gives them back. Every term is written before it is read, so a buffer is never
// cleared.
template <typename T>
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
    T* Data() { return m_terms->data(); }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<T>& Kept() {
        static std::vector<T> terms;
        return terms;
    }

    std::unique_lock<std::mutex> m_use;
    std::vector<T> m_own;
    std::vector<T>* m_terms = nullptr;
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
    // come out the same to the last bit whatever the thread count. A deal keeps its credits'
    // term, its chance, and its final hands' counts with their chances, from which the sums
    // below make the term of each pay class as FinalClassChances would, in a fraction of the
    // memory.
    const auto& classes = tables.Hands().SuitClasses();
    const auto payClasses = static_cast<std::size_t>(tables.Hands().ClassCount());
    const std::size_t parts = evaluator.FinalParts();
    const std::size_t deals = classes.size();
    // By column, so that each sum below reads its terms in a row: the credits' terms, the
    // chances, then each part's chance per final hand.
    TermBuffer<long double> termBuffer(deals * (2 + parts), workers);
    long double* const terms = termBuffer.Data();
    long double* const chances = terms + deals;
    long double* const partChances = chances + deals;
    // Each part's counts of each pay class.
    TermBuffer<std::int32_t> countBuffer(deals * parts * payClasses, workers);
    std::int32_t* const counts = countBuffer.Data();
    std::vector<std::uint8_t> heldCards(classes.size());
    ParallelFor(
        static_cast<std::int64_t>(classes.size()), 512, workers,
        [&](const std::int64_t begin, const std::int64_t end, int) {
            for (std::int64_t i = begin; i < end; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const SuitClass& deal = classes[at];
                const HoldEvaluator::DealOutcome outcome = evaluator.EvaluateDeal(tables, deal.cards, deal.payClass);
                const long double chance = evaluator.DealChance(deal.cards) * deal.members;
                terms[at] = chance * outcome.credits;
                chances[at] = chance;
                for (std::size_t part = 0; part < parts; ++part) {
                    partChances[part * deals + at] = outcome.finalCounts.chance[part];
                    for (std::size_t c = 0; c < payClasses; ++c) {
                        counts[(part * payClasses + c) * deals + at] = outcome.finalCounts.counts[part][c];
                    }
                }
                heldCards[at] = static_cast<std::uint8_t>(BitCount(outcome.best));
            }
        },
        progress ? ProgressCallback([&](const double f) { progress(0.6 + 0.4 * f); }) : ProgressCallback{});

    // Every column is summed in the order of the deals, the columns side by side: the
    // credits, then each pay class.
    Totals sum;
    std::vector<long double> columns(payClasses + 1, 0);
    ParallelFor(static_cast<std::int64_t>(columns.size()), 1, workers,
                [&](const std::int64_t begin, const std::int64_t end, int) {
                    for (auto column = static_cast<std::size_t>(begin); column < static_cast<std::size_t>(end);
                         ++column) {
                        long double total = 0;
                        if (column == 0) {
                            for (std::size_t at = 0; at < deals; ++at) {
                                total += terms[at];
                            }
                            columns[column] = total;
                            continue;
                        }
                        const std::size_t c = column - 1;
                        HoldEvaluator::FinalCounts final;
                        for (std::size_t at = 0; at < deals; ++at) {
                            for (std::size_t part = 0; part < parts; ++part) {
                                final.chance[part] = partChances[part * deals + at];
                                final.counts[part][c] = counts[(part * payClasses + c) * deals + at];
                            }
                            total += chances[at] * final.Of(c);
                        }
                        columns[column] = total;
                    }
                });
    sum.credits = columns[0];
    for (std::size_t c = 0; c < payClasses; ++c) {
        sum.classes[c] = columns[1 + c];
    }
    // The chance per hold size is summed in deal order too, and stays on this thread.
    for (std::size_t at = 0; at < classes.size(); ++at) {
        auto& size = sum.holdSizes[heldCards[at]];
        size.deals += classes[at].members;
        size.chance += chances[at];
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
