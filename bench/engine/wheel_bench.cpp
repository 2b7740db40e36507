// The physics case of the frame benchmark: a Bullet world holding a roulette-like wheel
// (a static bowl mesh, a kinematic rotor of 38 pockets and frets turning half a degree a
// step, 38 pocket triggers riding it) and a small swept ball, stepped 50 times a second.
// Each iteration is a frame of 1/50 s, so each runs exactly one fixed step; the view
// places the rotor's and the ball's objects.
//   Target: at most 0.5 ms a frame on one core, and no heap allocation a step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "counting_allocator.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics_3d.h"
#include "platform/engine/scene.h"

namespace casino::bench {
namespace {

// Bullet allocates through its own hook, past operator new; sending it through operator
// new lets the counting allocator see its allocations too.
void* BulletAllocate(std::size_t size) { return ::operator new(size); }
void BulletFree(void* memory) { ::operator delete(memory); }
const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

constexpr int kPockets = 38;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kFrameBudgetMs = 0.5;
// The ball is thrown again this often, so the run measures a spinning ball, not a
// resting one.
constexpr int kStepsPerSpin = 500;

// The bowl: an outer wall, then the ball track sloping down to the rotor's edge.
void BowlMesh(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) {
    constexpr int kSlices = 76;
    constexpr float kRings[][2] = {{440.0F, 120.0F}, {420.0F, 60.0F}, {300.0F, 0.0F}};
    for (const auto& ring : kRings) {
        for (int i = 0; i < kSlices; ++i) {
            const float angle = 2.0F * kPi * static_cast<float>(i) / kSlices;
            vertices.push_back({ring[0] * std::cos(angle), ring[1], -ring[0] * std::sin(angle)});
        }
    }
    for (std::uint32_t ring = 0; ring + 1 < std::size(kRings); ++ring) {
        for (std::uint32_t i = 0; i < kSlices; ++i) {
            const std::uint32_t next = (i + 1) % kSlices;
            const std::uint32_t outer = ring * kSlices;
            const std::uint32_t inner = (ring + 1) * kSlices;
            indices.insert(indices.end(), {outer + i, inner + i, outer + next, outer + next, inner + i, inner + next});
        }
    }
}

class Wheel : public Component {
public:
    void Awake() override {
        PhysicsWorld3D& world = Object().AddComponent<PhysicsWorld3D>();
        m_world = &world;
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;
        BowlMesh(vertices, indices);
        world.CreateBody({.type = BodyType::Static, .friction = 0.3F}, world.CreateMesh(vertices, indices));

        // The rotor: a disc whose top is the pockets' floor, and a fret between each two
        // pockets.
        const ShapeId disc = world.CreateCylinder(300.0F, 20.0F);
        const ShapeId fret = world.CreateBox({50.0F, 16.0F, 3.0F});
        std::vector<CompoundPart> parts{{disc, {0.0F, -10.0F, 0.0F}, {}}};
        const ShapeId pocketBox = world.CreateBox({40.0F, 14.0F, 20.0F});
        for (int i = 0; i < kPockets; ++i) {
            const float degrees = 360.0F * static_cast<float>(i) / kPockets;
            const float angle = degrees * kPi / 180.0F;
            parts.push_back({fret, {270.0F * std::cos(angle), 8.0F, -270.0F * std::sin(angle)},
                             Quat::AxisAngle({0.0F, 1.0F, 0.0F}, degrees)});
        }
        // Bullet remakes a compound's collision state, allocating, whenever a body that
        // left the compound's bounds comes back; four specks far above the bowl keep the
        // rotor's bounds around all of it, where the ball always is.
        const ShapeId speck = world.CreateSphere(0.1F);
        for (const Vec3 corner : {Vec3{460, 400, 460}, Vec3{-460, 400, 460}, Vec3{460, 400, -460}, Vec3{-460, 400, -460}}) {
            parts.push_back({speck, corner, {}});
        }
        // The view places the rotor's and the ball's objects every frame.
        const ObjectHandle rotorObject = Object().CreateChild("Rotor").Handle();
        const ObjectHandle ballObject = Object().CreateChild("Ball").Handle();
        m_rotor = world.CreateBody({.type = BodyType::Kinematic, .friction = 0.6F, .object = rotorObject},
                                   world.CreateCompound(parts));
        world.SetKinematicMotion(m_rotor, {}, {0.0F, 25.0F, 0.0F});
        for (int i = 0; i < kPockets; ++i) {
            const float degrees = 360.0F * (static_cast<float>(i) + 0.5F) / kPockets;
            const float angle = degrees * kPi / 180.0F;
            m_pockets.push_back(world.CreateTrigger({.position = {270.0F * std::cos(angle), 7.0F, -270.0F * std::sin(angle)},
                                                     .rotation = Quat::AxisAngle({0.0F, 1.0F, 0.0F}, degrees),
                                                     .rider = m_rotor},
                                                    pocketBox));
        }
        m_ball = world.CreateBody({.position = {0.0F, 70.0F, -400.0F}, .mass = 0.01F, .restitution = 0.3F,
                                   .rollingFriction = 0.002F, .continuous = true, .neverSleeps = true, .object = ballObject},
                                  world.CreateSphere(9.0F));
        world.AddContactListener(Object().Handle(), [this](const ContactEvent& event) {
            if (event.sensor) {
                m_triggerEvents += 1;
            }
        });
        Throw();
    }
    void FixedUpdate(float) override {
        if (++m_steps % kStepsPerSpin == 0) {
            Throw();
        }
    }
    void Throw() {
        m_world->SetTransform(m_ball, {0.0F, 70.0F, -400.0F}, {});
        m_world->SetVelocity(m_ball, {-600.0F, 0.0F, 0.0F});
        m_world->SetAngularVelocityDegrees(m_ball, {});
    }

    PhysicsWorld3D* m_world = nullptr;
    BodyHandle m_rotor;
    BodyHandle m_ball;
    std::vector<BodyHandle> m_pockets;
    long m_steps = 0;
    long m_triggerEvents = 0;
};

void PhysicsWheel(benchmark::State& state) {
    SceneRegistry::Register("WheelScene", [](Scene& scene) { scene.Root().CreateChild("Wheel").AddComponent<Wheel>(); });
    auto engine = std::make_unique<Engine>();
    engine->Scenes().LoadScene("WheelScene");
    constexpr double kFrame = 1.0 / 50.0;
    // Whole spins first, so that every pool and list has reached its working size.
    for (int i = 0; i < 2 * kStepsPerSpin; ++i) {
        engine->StepVirtual(kFrame);
    }
    Wheel* wheel = engine->FindObject("Wheel")->GetComponent<Wheel>();
    const long eventsBefore = wheel->m_triggerEvents;
    const std::uint64_t before = Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine->StepVirtual(kFrame);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // Read before the counters below, whose entries allocate.
    const std::uint64_t allocations = Allocations() - before;
    const auto frames = static_cast<double>(state.iterations());
    const double perFrame = elapsed.count() / frames;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["of_budget_%"] = 100.0 * perFrame / kFrameBudgetMs;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / frames;
    state.counters["pocket_events_per_spin"] =
        static_cast<double>(wheel->m_triggerEvents - eventsBefore) * kStepsPerSpin / frames;
}
BENCHMARK(PhysicsWheel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace casino::bench
