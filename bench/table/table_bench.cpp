// The video poker table scene's frame update on the virtual clock, without drawing:
//   Idle:     the notice ticker and the store's flags; target at most 0.5 ms a frame.
//   Counting: the counting display running every frame after a large win.
//   Round:    whole rounds (deal, automatic holds, draw, judging and pay), per frame.
//   Hint:     the frame that opens the hint once the hold values exist; target 16 ms.
//   Building: the longest frame while the hold values are built in the background from an
//             empty cache folder; target 16 ms.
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
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/hold_value_store.h"
#include "poker/table/poker_mgr.h"
#include "poker/table/poker_table_scene.h"
#include "state/common_mgr.h"

namespace casino::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Table {
    Table() {
        CommonMgr::Instance().SetCash(1'000'000'000);
        CommonMgr::Instance().SetChipUnit(4);
        PokerHandsManager::SetCurrentMode(PokerMode::JACKS_OR_BETTER_MODE);
        Random::Instance().Seed(5);
        RegisterPokerTableScenes();
        m_engine = std::make_unique<Engine>();
        m_driver = std::make_unique<Driver>(*m_engine, kFrame);
        m_driver->LoadScene(POKER_SINGLE_HAND_SCENE);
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

} // namespace
} // namespace casino::bench

BENCHMARK_MAIN();
