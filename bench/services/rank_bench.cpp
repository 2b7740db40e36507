// The ranking overlay's frame update on the virtual clock, without drawing, with the
// 500 rows of a full reply and the player's "You" row:
//   Idle:      the open ranking, nothing moving.
//   Scrolling: the list scrolled by a drag's worth every frame, from the top to the
//              bottom and back; target at most 0.5 ms a frame on one core.
// Prints the machine's core count beside the figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scroll_list.h"
#include "services/keno_rank_mgr.h"
#include "state/common_mgr.h"

namespace casino::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Canvas units a frame of a brisk drag moves the list.
constexpr float kScrollStep = 45.0F;

struct Ranking {
    Ranking() {
        CommonMgr& store = CommonMgr::Instance();
        for (std::size_t index = 0; index < CommonMgr::RANK_ROW_COUNT; ++index) {
            store.RankName[index] = "Player " + std::to_string(index + 1);
            store.RankScore[index] = 900'000'000 - static_cast<std::int64_t>(index) * 1'000;
            store.RankDate[index] = "2026-12-24";
        }
        store.RankRowCount = CommonMgr::RANK_ROW_COUNT;
        RegisterKenoRankScene();
        SceneRegistry::Register("Below", [](Scene& scene) { scene.Root().CreateChild("Lobby"); });
        m_engine = std::make_unique<Engine>();
        m_driver = std::make_unique<Driver>(*m_engine, kFrame);
        m_driver->LoadScene("Below");
        m_engine->Scenes().LoadSceneAsync(std::string(KenoRankMgr::SCENE_NAME), LoadMode::Additive, {});
        m_driver->Frames(2);
        m_engine->FindObject(KenoRankMgr::MANAGER_OBJECT_NAME)->GetComponent<KenoRankMgr>()->SetRank();
        m_driver->Frames(2);
        m_list = m_engine->FindObject("LeaderboardScrollRect")->GetComponent<ScrollList>();
    }
    ~Ranking() {
        m_driver.reset();
        m_engine.reset();
        CommonMgr::Destroy();
    }
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
    ScrollList* m_list = nullptr;
};

void AddFigures(benchmark::State& state, const Ranking& ranking) {
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["rows"] = static_cast<double>(KenoRankMgr::LBgameObjList.size());
    state.counters["max_offset"] = static_cast<double>(ranking.m_list->MaxOffset());
}

void BM_RankFrameIdle(benchmark::State& state) {
    Ranking ranking;
    for (auto _ : state) {
        ranking.m_engine->StepVirtual(kFrame);
    }
    AddFigures(state, ranking);
}
BENCHMARK(BM_RankFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_RankFrameScrolling(benchmark::State& state) {
    Ranking ranking;
    float step = kScrollStep;
    for (auto _ : state) {
        const float offset = ranking.m_list->Offset();
        if ((step > 0.0F && offset >= ranking.m_list->MaxOffset()) || (step < 0.0F && offset <= 0.0F)) {
            step = -step;
        }
        ranking.m_list->SetOffset(offset + step);
        ranking.m_engine->StepVirtual(kFrame);
    }
    AddFigures(state, ranking);
}
BENCHMARK(BM_RankFrameScrolling)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace casino::bench

BENCHMARK_MAIN();
