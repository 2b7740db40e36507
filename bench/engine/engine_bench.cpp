// The frame loop and the software renderer on a busy scene: 2,000 objects, 200 running
// tweens, 200 pending delayed calls and 100 tasks.
//   Update: target at most 0.5 ms a frame on one core, and no heap allocation a frame.
//   Render: a full 1920x1080 frame in software, target at most 8 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "counting_allocator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/object_registry.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/task_runner.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"

namespace casino::bench {
namespace {

constexpr int kObjects = 2000;
constexpr int kTweens = 200;
constexpr int kInvokes = 200;
constexpr int kTasks = 100;
// Whether a tenth of the images turn every frame (rotated drawing costs more in software).
bool g_spinning = true;

// Turns its object a little every frame.
class Spinner : public Component {
public:
    void Update(float deltaSeconds) override {
        const Vec3 rotation = Object().LocalRotation();
        Object().SetLocalRotation(Vec3{rotation.x, rotation.y, rotation.z + 10.0F * deltaSeconds});
    }
};

// Owns the delayed calls and the tasks.
class Busy : public Component {
public:
    int m_ticks = 0;
    int m_steps = 0;

    Task Loop(float period) {
        while (true) {
            co_await Wait(period);
            ++m_steps;
        }
    }
};

// 20 rows of 100 objects: per row one button with a caption, texts, and images, a tenth
// of which spin. 2,000 objects below the scene root.
void BuildBusyScene(Scene& scene) {
    const Sprite chip = shapes::Circle(36, Color::Rgb255(200, 30, 50), Color::White(), 3.0F);
    GameObject& root = scene.Root();
    std::vector<GameObject*> images;
    AddImage(root, "Felt", {.size = {1920, 1080}}, {}, Color::Rgb255(20, 100, 50));
    int made = 1;
    for (int row = 0; made < kObjects; ++row) {
        const float y = 500.0F - static_cast<float>(row) * 52.0F;
        for (int column = 0; column < 100 && made < kObjects; ++column) {
            const float x = -940.0F + static_cast<float>(column) * 19.0F;
            const std::string name = fmt::format("Object[{}]", made);
            if (column == 0 && made + 2 <= kObjects) {
                AddButton(root, name, {.position = {x + 60, y}, .size = {120, 44}},
                          {.caption = fmt::format("Row {}", row), .captionStyle = {.fontSize = 22}});
                made += 2;
            } else if (column % 4 == 1) {
                AddText(root, name, {.position = {x, y}, .size = {40, 30}}, fmt::format("{}", made), {.fontSize = 16});
                ++made;
            } else {
                Image& image = AddImage(root, name, {.position = {x, y}, .size = {36, 36}}, chip);
                images.push_back(&image.Object());
                if (column % 10 == 2 && g_spinning) {
                    image.Object().AddComponent<Spinner>();
                }
                ++made;
            }
        }
    }
    Busy& busy = root.CreateChild("Busy").AddComponent<Busy>();
    busy.Bind("Tick", [&busy] { ++busy.m_ticks; });
    for (int i = 0; i < kInvokes; ++i) {
        // Half repeat every tenth of a second (so some fire every few frames), half wait far
        // in the future.
        if (i % 2 == 0) {
            busy.InvokeRepeating("Tick", 0.0F, 0.1F + 0.001F * static_cast<float>(i));
        } else {
            busy.Invoke("Tick", 1.0e6F);
        }
    }
    for (int i = 0; i < kTasks; ++i) {
        busy.StartTask(busy.Loop(0.05F + 0.002F * static_cast<float>(i)));
    }
    Tweens& tweens = scene.Root().GetEngine().GetTweens();
    for (int i = 0; i < kTweens; ++i) {
        GameObject* target = images[static_cast<std::size_t>(i) * 7];
        tweens.MoveTo(*target, target->LocalPosition() + Vec3{0.0F, 20.0F, 0.0F}, 1.0e6F, {.ease = Ease::InOutCubic});
    }
}

std::unique_ptr<Engine> MakeEngine(Display display) {
    SceneRegistry::Register("BusyScene", BuildBusyScene);
    EngineOptions options;
    options.display = display;
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->Scenes().LoadScene("BusyScene");
    // Build, start, and let every container reach its steady size.
    for (int i = 0; i < 120; ++i) {
        engine->StepVirtual(1.0 / 60.0);
    }
    return engine;
}

void ReportScene(benchmark::State& state, const Engine& engine) {
    state.counters["objects"] = static_cast<double>(engine.Objects().Count());
    state.counters["tweens"] = static_cast<double>(engine.GetTweens().RunningCount());
    state.counters["tasks"] = static_cast<double>(engine.Tasks().Count());
}

void FrameUpdate(benchmark::State& state) {
    auto engine = MakeEngine(Display::None);
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        engine->StepVirtual(1.0 / 60.0);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(Allocations() - before) / frames;
    ReportScene(state, *engine);
}
BENCHMARK(FrameUpdate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Argument: 1 with a tenth of the images turning, 0 with all of them upright.
void SoftwareRender(benchmark::State& state) {
    g_spinning = state.range(0) != 0;
    auto engine = MakeEngine(Display::Offscreen);
    g_spinning = true;
    engine->Render();
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        engine->Render();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(Allocations() - before) / frames;
    ReportScene(state, *engine);
}
BENCHMARK(SoftwareRender)->Arg(1)->Arg(0)->ArgName("spinning")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace casino::bench

int main(int argc, char** argv) {
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::AddCustomContext(
        "targets", "FrameUpdate <= 0.5 ms and 0 allocations a frame; SoftwareRender <= 8 ms; "
                   "PhysicsWheel <= 0.5 ms a frame and 0 allocations a step");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
