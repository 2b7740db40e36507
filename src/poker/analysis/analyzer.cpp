#include "poker/analysis/analyzer.h"

#include <chrono>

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

} // namespace

AnalysisResult Analyze(const GameDefinition& game, const int bet, const DeckModel deck, const int threads,
                       const ProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const int workers = ResolveThreadCount(threads);
    const ProgressCallback tableProgress =
        progress ? ProgressCallback([&](const double f) { progress(0.6 * f); }) : ProgressCallback{};
    const DrawTables tables = DrawTables::Build(HandClasses::Grade(game), workers, tableProgress);
    const HoldEvaluator evaluator = HoldEvaluator::Build(tables, game.rows, bet, deck);

    const auto& classes = tables.Hands().SuitClasses();
    std::vector<Totals> perWorker(static_cast<std::size_t>(workers));
    ParallelFor(
        static_cast<std::int64_t>(classes.size()), 512, workers,
        [&](const std::int64_t begin, const std::int64_t end, const int worker) {
            Totals& totals = perWorker[static_cast<std::size_t>(worker)];
            std::array<long double, 32> credits{};
            for (std::int64_t i = begin; i < end; ++i) {
                const SuitClass& deal = classes[static_cast<std::size_t>(i)];
                const unsigned best = evaluator.Evaluate(deal.cards, credits);
                const long double chance = evaluator.DealChance(deal.cards) * deal.members;
                totals.credits += chance * credits[best];
                const ClassChances final = evaluator.FinalClassChances(tables, deal.cards, best);
                for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
                    totals.classes[c] += chance * final[c];
                }
                auto& size = totals.holdSizes[static_cast<std::size_t>(BitCount(best))];
                size.deals += deal.members;
                size.chance += chance;
            }
        },
        progress ? ProgressCallback([&](const double f) { progress(0.6 + 0.4 * f); }) : ProgressCallback{});

    Totals sum;
    for (const Totals& totals : perWorker) {
        sum.credits += totals.credits;
        for (std::size_t c = 0; c < kMaxPayClasses; ++c) {
            sum.classes[c] += totals.classes[c];
        }
        for (std::size_t k = 0; k < sum.holdSizes.size(); ++k) {
            sum.holdSizes[k].deals += totals.holdSizes[k].deals;
            sum.holdSizes[k].chance += totals.holdSizes[k].chance;
        }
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
