/*
 * Tests the calls a component schedules under a name: once or repeating, bound in advance or given
 * on the spot, cancelled, and slowed by the time scale. Each test loads a scene with one or two
 * probe components, schedules calls that record themselves in local variables, then steps frames
 * of virtual time and checks what fired. The local variables are captured by reference, so the
 * calls may fire only while the test body runs.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/scheduler.h"

namespace casino::testing {
namespace {

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, CancellingANameCancelsEveryPendingCallOfIt) {
    Probe* probe = nullptr;
    Load([&](Scene& scene) { probe = &scene.Root().CreateChild("probe").AddComponent<Probe>(); });
    std::vector<std::string> fired;
    probe->Invoke("Deal", 0.1F, [&] { fired.push_back("Deal 1"); });
    probe->Invoke("Deal", 0.2F, [&] { fired.push_back("Deal 2"); });
    probe->InvokeRepeating("Deal", 0.05F, 0.05F, [&] { fired.push_back("Deal repeating"); });
    probe->Invoke("Draw", 0.1F, [&] { fired.push_back("Draw"); });
    EXPECT_TRUE(probe->IsInvoking("Deal"));
    probe->CancelInvoke("Deal");
    EXPECT_FALSE(probe->IsInvoking("Deal"));
    // 30 frames are 0.5 s, past the due time of each call, so a cancelled one that survived would
    // show up.
    Frames(30);
    EXPECT_EQ(fired, std::vector<std::string>{"Draw"});
}

TEST_F(SchedulerTest, ARepeatingCallCanFireAtOnceAndThenEveryPeriod) {
    Probe* probe = nullptr;
    Load([&](Scene& scene) { probe = &scene.Root().CreateChild("probe").AddComponent<Probe>(); });
    std::vector<double> times;
    probe->InvokeRepeating("Tick", 0.0F, 0.5F, [&] { times.push_back(GetEngine().Time()); });
    const double start = GetEngine().Time();
    Frames(1);
    ASSERT_EQ(times.size(), 1U) << "a first delay of 0 fires in the next scheduler pass";
    Frames(90); // 1.5 s more
    ASSERT_EQ(times.size(), 4U);
    EXPECT_NEAR(times[0], start + kFrame, 1e-9);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The period counts from the moment of scheduling, not from the first firing. That one
        // came a frame late, yet the second is due at start + 0.5, not at start + kFrame + 0.5.
        EXPECT_NEAR(times[i], start + 0.5 * static_cast<double>(i), 1e-6) << "call " << i << " keeps the period";
    }
}

TEST_F(SchedulerTest, CallsFireInDueOrderThenInOrderOfScheduling) {
    Probe* probe = nullptr;
    Load([&](Scene& scene) { probe = &scene.Root().CreateChild("probe").AddComponent<Probe>(); });
    std::string order;
    probe->Invoke("C", 0.3F, [&] { order += 'C'; });
    probe->Invoke("A", 0.1F, [&] { order += 'A'; });
    probe->Invoke("B1", 0.2F, [&] { order += '1'; });
    probe->Invoke("B2", 0.2F, [&] { order += '2'; });
    // All due in one long frame.
    GetEngine().StepVirtual(1.0);
    // C was scheduled first but is due last. B1 and B2 are due together and keep the order in
    // which they were scheduled.
    EXPECT_EQ(order, "A12C");
}

TEST_F(SchedulerTest, BoundOperationsAreCalledByNameAndCancelledWithTheirOwner) {
    Probe* first = nullptr;
    Probe* second = nullptr;
    Load([&](Scene& scene) {
        first = &scene.Root().CreateChild("first").AddComponent<Probe>();
        second = &scene.Root().CreateChild("second").AddComponent<Probe>();
    });
    int firstCalls = 0;
    int secondCalls = 0;
    // Bind stores the operation under a name, and an Invoke without a function then runs it. The
    // same name on two components stays separate.
    first->Bind("Step", [&] { ++firstCalls; });
    second->Bind("Step", [&] { ++secondCalls; });
    first->Invoke("Step", 0.1F);
    second->Invoke("Step", 0.1F);
    // Cancelling a name is per owner.
    second->CancelInvoke("Step");
    Frames(10);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    first->Invoke("Step", 0.1F);
    // Destroyed while its call is still pending; the 10 frames after it pass the due time of 0.1
    // s.
    first->Object().Destroy();
    Frames(10);
    EXPECT_EQ(firstCalls, 1) << "a call aimed at a destroyed object does nothing";
}

TEST_F(SchedulerTest, ACallCanCancelItselfAndScheduleAgain) {
    Probe* probe = nullptr;
    Load([&](Scene& scene) { probe = &scene.Root().CreateChild("probe").AddComponent<Probe>(); });
    int ticks = 0;
    probe->InvokeRepeating("Tick", 0.0F, 0.1F, [&] {
        // The third tick cancels the very call that is running, then schedules a single one that
        // adds 100. That makes 3 + 100 = 103; a repetition that went on would push the count
        // higher within the 60 frames.
        if (++ticks == 3) {
            probe->CancelInvoke("Tick");
            probe->Invoke("Later", 0.0F, [&] { ticks += 100; });
        }
    });
    Frames(60);
    EXPECT_EQ(ticks, 103);
    EXPECT_EQ(GetEngine().GetScheduler().PendingCount(), 0U);
}

TEST_F(SchedulerTest, TheTimeScaleSlowsAndStopsGameTime) {
    Probe* probe = nullptr;
    Load([&](Scene& scene) { probe = &scene.Root().CreateChild("probe").AddComponent<Probe>(); });
    int calls = 0;
    probe->Invoke("Later", 1.0F, [&] { ++calls; });
    GetEngine().SetTimeScale(0.0F);
    Frames(120);
    EXPECT_EQ(calls, 0) << "paused";
    EXPECT_EQ(GetEngine().DeltaTime(), 0.0F);
    EXPECT_GT(GetEngine().UnscaledDeltaTime(), 0.0F);
    GetEngine().SetTimeScale(0.5F);
    // At half speed 119 frames are 119/120 s of game time, just short of the 1 s delay. Two more
    // make 121/120, so the result does not hang on rounding at exactly 1 s.
    Frames(119);
    EXPECT_EQ(calls, 0) << "at half speed 1 s takes 2";
    Frames(2);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace casino::testing
