// The arcade games' scenes on the virtual clock, frame update without drawing. Target:
// at most 0.5 ms a frame on one core.
//   GalleryFrame: the shooting gallery in play, the rails moving, waves rising and a shot
//                 every tenth frame; a game that ends is started again (not timed).
//   RunnerFrame:  the jump runner in a run, the physics stepping, the layers scrolling,
//                 pillars riding in and paying; the character is held in the gaps so
//                 that the run goes on, and a run that ends is started again.
// Prints the machine's core count beside the figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "gallery/sgt_game_controller.h"
#include "jump/game_manager.h"
#include "jump/jump_rules.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics_2d.h"
#include "platform/random.h"
#include "state/common_mgr.h"
#include "state/scene_names.h"

namespace casino::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void AddCores(benchmark::State& state) {
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

struct Arcade {
    explicit Arcade(std::string_view scene) : m_scene(scene) {
        CommonMgr::Instance().SetCash(1'000'000);
        Random::Instance().Seed(5);
        RegisterGalleryScenes();
        jump::RegisterJumpRunnerScene();
        m_engine = std::make_unique<Engine>();
        m_driver = std::make_unique<Driver>(*m_engine, kFrame);
        Restart();
    }
    ~Arcade() {
        m_driver.reset();
        m_engine.reset();
        CommonMgr::Destroy();
    }
    void Restart() {
        m_driver->LoadScene(m_scene);
        m_driver->Frames(2);
    }
    template <typename T>
    T& Controller(std::string_view name) const {
        GameObject* object = m_engine->FindObject(name);
        T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (found == nullptr) {
            std::abort();
        }
        return *found;
    }
    std::string_view m_scene;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
};

void BM_GalleryFrame(benchmark::State& state) {
    Arcade arcade(scene_names::GALLERY_GAME);
    int frame = 0;
    int restarts = 0;
    for (auto _ : state) {
        SGTGameController& game = arcade.Controller<SGTGameController>(SGTGameController::OBJECT_NAME);
        if (game.isGameOver) {
            state.PauseTiming();
            arcade.Restart();
            ++restarts;
            state.ResumeTiming();
            continue;
        }
        if (++frame % 10 == 0) {
            game.Shoot({static_cast<float>(frame % 1600) - 800.0F, 0.0F});
            if (game.Ammo().Left() == 0.0F) {
                game.Reload();
            }
        }
        arcade.m_engine->StepVirtual(kFrame);
    }
    state.counters["games"] = restarts;
    AddCores(state);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMicrosecond);

void BM_RunnerFrame(benchmark::State& state) {
    Arcade arcade(scene_names::JUMP_RUNNER);
    int runs = 0;
    for (auto _ : state) {
        jump::GameManager& game = arcade.Controller<jump::GameManager>(jump::GameManager::OBJECT_NAME);
        if (!game.isGameStart || game.isGameOver) {
            state.PauseTiming();
            if (game.isGameOver) {
                arcade.Restart();
            }
            arcade.Controller<jump::GameManager>(jump::GameManager::OBJECT_NAME).StartGame();
            ++runs;
            state.ResumeTiming();
            continue;
        }
        // A pilot that cannot miss: the character waits in the gap of the pillar ahead.
        using jump::GameManager;
        float gap = 0.0F;
        float nearest = 1e9F;
        for (const GameObject* pillar : game.m_pillars->Children()) {
            const Vec3 at = pillar->LocalPosition();
            if (at.x > (GameManager::PLAYER_X - GameManager::PILLAR_WIDTH) * GameManager::UNIT && at.x < nearest) {
                nearest = at.x;
                gap = at.y + GameManager::GAP_CENTRE * GameManager::UNIT;
            }
        }
        game.World().SetTransform(game.PlayerBody(), {GameManager::PLAYER_X * GameManager::UNIT, gap}, 0.0F);
        game.World().SetVelocity(game.PlayerBody(), {});
        arcade.m_engine->StepVirtual(kFrame);
    }
    state.counters["runs"] = runs;
    AddCores(state);
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace casino::bench

BENCHMARK_MAIN();
