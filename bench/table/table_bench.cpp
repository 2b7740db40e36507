// The video poker table scene's frame update on the virtual clock, without drawing:
//   Idle:     the notice ticker and the store's flags; target at most 0.5 ms a frame.
//   Counting: the counting display running every frame after a large win.
//   Round:    whole rounds (deal, automatic holds, draw, judging and pay), per frame.
//   Hint:     the frame that opens the hint once the hold values exist; target 16 ms.
//   Building: the longest frame while the hold values are built in the background from an
//             empty cache folder; target 16 ms.
//   Ten-hand hint, walking: the same two on the ten-hand table, where the hold values are the
//             whole round's (lucky cards included), walked on a worker for each deal: the frame
//             that opens the hint once they are ready, and the longest frame during the walk;
//             target 16 ms each.
//   Round walk: the worker's walk over every hold of a ten-hand round, for a natural, a deuces
//             and the joker variant.
// Prints the machine's core count beside the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <memory>
#include <thread>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/random.h"
#include "poker/analysis/multi_hand_values.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/hold_value_store.h"
#include "poker/table/poker_advisor.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/poker_table_scene.h"
#include "state/common_mgr.h"

namespace casino::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Table {
    explicit Table(const std::string_view scene = POKER_SINGLE_HAND_SCENE) {
        CommonMgr::Instance().SetCash(1'000'000'000);
        CommonMgr::Instance().SetChipUnit(4);
        CommonMgr::Instance().SetVideoPokerMultiHand(scene == POKER_MULTI_HAND_SCENE ? 1 : 0);
        PokerHandsManager::SetCurrentMode(PokerMode::JACKS_OR_BETTER_MODE);
        Random::Instance().Seed(5);
        RegisterPokerTableScenes();
        m_engine = std::make_unique<Engine>();
        m_driver = std::make_unique<Driver>(*m_engine, kFrame);
        m_driver->LoadScene(scene);
        m_driver->Frames(2);
        m_mgr = m_engine->FindObject("PokerMgr")->GetComponent<PokerMgr>();
    }
    ~Table() {
        m_driver.reset();
        m_engine.reset();
        CommonMgr::Destroy();
        PokerHandsManager::ResetState();
    }
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
    PokerMgr* m_mgr = nullptr;
};

void AddCores(benchmark::State& state) {
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_TableFrameIdle(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        table.m_engine->StepVirtual(kFrame);
    }
    AddCores(state);
}
BENCHMARK(BM_TableFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_TableFrameCounting(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        state.PauseTiming();
        if (!table.m_mgr->IsInvoking("AddCashByAnimation")) {
            table.m_mgr->UpdateCashByAnimation(400'000'000'000);
        }
        state.ResumeTiming();
        table.m_engine->StepVirtual(kFrame);
    }
    AddCores(state);
}
BENCHMARK(BM_TableFrameCounting)->Unit(benchmark::kMicrosecond);

void BM_TableFrameRound(benchmark::State& state) {
    Table table;
    Driver& driver = *table.m_driver;
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        driver.Click("m_dealButton");
        ++frames;
        while (!driver.IsActive("m_drawButton")) {
            table.m_engine->StepVirtual(kFrame);
            ++frames;
        }
        driver.Click("m_drawButton");
        ++frames;
        while (table.m_mgr->m_isPlayingGame || table.m_mgr->IsInvoking("AddCashByAnimation")) {
            table.m_engine->StepVirtual(kFrame);
            ++frames;
        }
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["us_per_frame"] = elapsed.count() / static_cast<double>(std::max<std::int64_t>(frames, 1));
    AddCores(state);
}
BENCHMARK(BM_TableFrameRound)->Unit(benchmark::kMillisecond);

// A cache folder of its own for each use, so that the values are built, not read.
std::filesystem::path FreshCache() {
    static int uses = 0;
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("casino-table-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++uses));
    std::filesystem::remove_all(directory);
    HoldValueStore::Destroy();
    HoldValueStore::Instance().SetCacheDirectory(directory);
    return directory;
}

void DealAndWaitForHoldValues(Table& table) {
    Driver& driver = *table.m_driver;
    driver.Click("m_dealButton");
    while (!(driver.IsActive("m_drawButton") && driver.IsInteractable("m_drawButton").value_or(false))) {
        table.m_engine->StepVirtual(kFrame);
    }
    table.m_engine->StepVirtual(kFrame);
    while (HoldValueStore::Instance().Request(PokerMode::JACKS_OR_BETTER_MODE, 1) == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_TableHintFrame(benchmark::State& state) {
    const std::filesystem::path cache = FreshCache();
    {
        Table table;
        DealAndWaitForHoldValues(table);
        for (auto _ : state) {
            table.m_driver->Click("m_HintButton");
            state.PauseTiming();
            table.m_driver->Click("m_HintButton");
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(cache);
    AddCores(state);
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_TableHintFrame)->Unit(benchmark::kMillisecond);

void BM_TableFrameWhileBuilding(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        const std::filesystem::path cache = FreshCache();
        {
            Table table;
            Driver& driver = *table.m_driver;
            driver.Click("m_dealButton");
            while (HoldValueStore::Instance().Request(PokerMode::JACKS_OR_BETTER_MODE, 1) == nullptr) {
                const auto start = std::chrono::steady_clock::now();
                table.m_engine->StepVirtual(kFrame);
                const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
                longest = std::max(longest, frame.count());
            }
        }
        std::filesystem::remove_all(cache);
    }
    state.counters["longest_frame_ms"] = longest;
    AddCores(state);
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_TableFrameWhileBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);

PokerAdvisor& Advisor(Table& table) { return *table.m_engine->FindObject("PokerAdvisor")->GetComponent<PokerAdvisor>(); }

void DealTenHands(Table& table) {
    Driver& driver = *table.m_driver;
    driver.Click("m_dealButton");
    while (!(driver.IsActive("m_drawButton") && driver.IsInteractable("m_drawButton").value_or(false))) {
        table.m_engine->StepVirtual(kFrame);
    }
}

void BM_TableHintFrameTenHands(benchmark::State& state) {
    Table table(POKER_MULTI_HAND_SCENE);
    DealTenHands(table);
    while (!Advisor(table).CurrentAdvice()) {
        table.m_engine->StepVirtual(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) {
        table.m_driver->Click("m_HintButton");
        state.PauseTiming();
        table.m_driver->Click("m_HintButton");
        state.ResumeTiming();
    }
    AddCores(state);
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_TableHintFrameTenHands)->Unit(benchmark::kMillisecond);

void BM_TableFrameWhileWalkingTenHands(benchmark::State& state) {
    Table table(POKER_MULTI_HAND_SCENE);
    double longest = 0;
    double walk = 0;
    for (auto _ : state) {
        DealTenHands(table);
        const auto started = std::chrono::steady_clock::now();
        while (!Advisor(table).CurrentAdvice()) {
            const auto start = std::chrono::steady_clock::now();
            table.m_engine->StepVirtual(kFrame);
            const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, frame.count());
        }
        walk = std::max(walk, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        table.m_driver->Click("m_drawButton");
        while (table.m_mgr->m_isPlayingGame) {
            table.m_engine->StepVirtual(kFrame);
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_walk_ms"] = walk;
    AddCores(state);
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_TableFrameWhileWalkingTenHands)->Unit(benchmark::kMillisecond)->Iterations(5);

// The walk alone, as the worker runs it: every hold of a dealt hand with ten hands in play.
void BM_RoundWalkTenHands(benchmark::State& state) {
    const auto mode = static_cast<PokerMode>(state.range(0));
    PokerHandsManager::SetCurrentMode(mode);
    analysis::MultiHandValues values(WorkerGame(mode), 5);
    const analysis::FiveCards dealt{analysis::MakeCard(9, 3), analysis::MakeCard(6, 4), analysis::MakeCard(13, 4),
                                    analysis::MakeCard(3, 1), analysis::MakeCard(1, 2)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(values.RankHolds(dealt, 10));
    }
    PokerHandsManager::ResetState();
    AddCores(state);
}
BENCHMARK(BM_RoundWalkTenHands)
    ->Arg(ToInt(PokerMode::JACKS_OR_BETTER_MODE))
    ->Arg(ToInt(PokerMode::DEUCES_WILD_MODE))
    ->Arg(ToInt(PokerMode::JOKERS_WILD_MODE))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace casino::bench

BENCHMARK_MAIN();
