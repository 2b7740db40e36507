// The video poker table scene's frame update on the virtual clock, without drawing:
//   Idle:     the notice ticker and the store's flags; target at most 0.5 ms a frame.
//   Counting: the counting display running every frame after a large win.
//   Round:    whole rounds (deal, automatic holds, draw, judging and pay), per frame.
// Prints the machine's core count beside the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"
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

} // namespace
} // namespace casino::bench

BENCHMARK_MAIN();
