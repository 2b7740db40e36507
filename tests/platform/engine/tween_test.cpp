/*
 * Checks the tween runner and the easing curves by stepping virtual frames and reading the
 * target's transform or alpha afterwards. Frame counts stand for seconds at 60 frames a second, so
 * a 0.5 second tween needs 30 frames. Tests load a scene that hands out raw object pointers, start
 * tweens through the engine's shared runner, step frames, then compare end values and completion
 * counts. Completion callbacks write to the test's locals by reference, so the stepping has to
 * happen while those locals live. The easing tests call the curve function directly and need no
 * engine.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/easing.h"
#include "platform/engine/image.h"
#include "platform/engine/tween.h"

namespace casino::testing {
namespace {

using TweenTest = EngineTest;

TEST_F(TweenTest, ATweenEndsExactlyOnItsTargetAndCompletesOnce) {
    GameObject* card = nullptr;
    Load([&](Scene& scene) { card = &scene.Root().CreateChild("card"); });
    card->SetLocalPosition(Vec3{-100.0F, 0.0F, 2.0F});
    int completions = 0;
    GetEngine().GetTweens().MoveTo(*card, {300.0F, 50.0F, 2.0F}, 0.5F,
                                   {.ease = Ease::OutBack, .onComplete = [&] { ++completions; }});
    Frames(15);
    // Only the start is a sound bound here. OutBack is about 1.0877 at half time, which puts x
    // near -100 + 400 * 1.0877 = 335, already past the target of 300.
    EXPECT_GT(card->LocalPosition().x, -100.0F);
    EXPECT_EQ(completions, 0);
    Frames(15);
    EXPECT_EQ(card->LocalPosition(), (Vec3{300.0F, 50.0F, 2.0F}));
    EXPECT_EQ(completions, 1);
    // Another half second of frames would show a finished tween that fires its completion again or
    // stays in the running list.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(GetEngine().GetTweens().RunningCount(), 0U);
}

TEST_F(TweenTest, CancelledTweensAndTweensOfDestroyedTargetsDoNotComplete) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    Image* image = nullptr;
    Load([&](Scene& scene) {
        first = &scene.Root().CreateChild("first");
        second = &scene.Root().CreateChild("second");
        image = &scene.Root().CreateChild("image").AddComponent<Image>();
    });
    int completions = 0;
    Tweens& tweens = GetEngine().GetTweens();
    const TweenId scale = tweens.ScaleTo(*first, {0.9F, 0.9F, 1.0F}, 0.2F, {.onComplete = [&] { ++completions; }});
    tweens.RotateTo(*second, {0.0F, 90.0F, 0.0F}, 0.2F, {.onComplete = [&] { ++completions; }});
    tweens.FadeTo(*image, 0.0F, 0.2F, {.onComplete = [&] { ++completions; }});
    // Three of the twelve frames that 0.2 seconds take, so the three tweens are under way but
    // unfinished when they are stopped.
    Frames(3);
    tweens.Cancel(scale);
    EXPECT_FALSE(tweens.IsRunning(scale));
    second->Destroy();
    // CancelAll works by target object, so the fade is stopped without its id having been kept.
    tweens.CancelAll(image->Object());
    const float alphaWhenCancelled = image->Alpha();
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(first->LocalScale().x, 1.0F) << "a cancelled tween stays where it was";
    EXPECT_GT(first->LocalScale().x, 0.9F);
    EXPECT_EQ(image->Alpha(), alphaWhenCancelled);
}

TEST_F(TweenTest, ACompletionCanChainTheNextTweenAndADelayWaits) {
    GameObject* card = nullptr;
    Load([&](Scene& scene) { card = &scene.Root().CreateChild("card"); });
    Tweens& tweens = GetEngine().GetTweens();
    bool done = false;
    // The completion starts a new tween on the same object while the runner is still reporting the
    // first, so the runner has to accept additions from inside a callback.
    tweens.ScaleTo(*card, {0.9F, 0.9F, 1.0F}, 0.08F, {.onComplete = [&] {
        tweens.ScaleTo(*card, {1.0F, 1.0F, 1.0F}, 0.12F, {.onComplete = [&] { done = true; }});
    }});
    tweens.Value(*card, 0.0F, 100.0F, 0.1F, [](float) {}, {.delay = 1.0F});
    // 0.08 seconds take 5 frames and 0.12 take 8, so 14 frames cover both scalings with one to
    // spare, yet reach only about 0.23 of the 1.0 second delay.
    Frames(14);
    EXPECT_TRUE(done);
    EXPECT_EQ(card->LocalScale().x, 1.0F);
    EXPECT_TRUE(tweens.IsAnimating(*card)) << "the delayed tween has not run yet";
}

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    // An Out curve mirrors its In curve, so their values at half time add up to 1: 0.25 + 0.75 for
    // quad, 0.125 + 0.875 for cubic, -0.0876975 + 1.0876975 for back. The symmetric InOut curves
    // pass through 0.5.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5F},   {Ease::Smootherstep, 0.5F}, {Ease::InQuad, 0.25F},    {Ease::OutQuad, 0.75F},
        {Ease::InOutQuad, 0.5F}, {Ease::InCubic, 0.125F},   {Ease::OutCubic, 0.875F}, {Ease::InOutCubic, 0.5F},
        {Ease::InBack, -0.0876975F}, {Ease::OutBack, 1.0876975F}, {Ease::InOutBack, 0.5F},
        {Ease::OutBounce, 0.765625F},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.0F), 0.0F, 1e-6F);
        EXPECT_NEAR(Evaluate(c.ease, 1.0F), 1.0F, 1e-6F);
        EXPECT_NEAR(Evaluate(c.ease, 0.5F), c.atHalf, 1e-5F);
        EXPECT_EQ(Evaluate(c.ease, 2.0F), Evaluate(c.ease, 1.0F)) << "progress is clamped";
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.3F), 0.0F) << "back curves overshoot";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7F), 1.0F);
}

TEST(Easing, TheBounceTouchesItsEndThreeTimesAndNeverPassesIt) {
    int touches = 0;
    float previous = 0.0F;
    bool rising = true;
    for (int i = 1; i <= 1000; ++i) {
        const float value = Evaluate(Ease::OutBounce, static_cast<float>(i) / 1000.0F);
        ASSERT_LE(value, 1.0F) << "at " << i;
        ASSERT_GE(value, 0.0F) << "at " << i;
        // A touch is counted where a rising value turns down. The last landing at i = 1000 has no
        // sample after it, so it is not counted.
        if (rising && value < previous) {
            ++touches;
        }
        rising = value >= previous;
        previous = value;
    }
    EXPECT_EQ(touches, 3) << "the fall and two bounces turn back down before the last one lands";
    EXPECT_GT(Evaluate(Ease::OutBounce, 0.36F), 0.97F) << "the fall lands at 1/2.75 of the time";
}

// A sequence of tweens written as a task, one step after the other.
class Shaker : public Component {
public:
    std::vector<std::string> m_log;
    // Kept in a member so that the test can cancel whichever tween the task is waiting on.
    TweenId m_current;

    Task Sequence() {
        m_current = GetTweens().ScaleTo(Object(), {0.5F, 0.5F, 1.0F}, 0.1F);
        co_await m_current;
        m_log.push_back("shrunk " + std::to_string(Object().LocalScale().x));
        m_current = GetTweens().MoveTo(Object(), {0.0F, 100.0F, 0.0F}, 0.5F, {.ease = Ease::OutBounce});
        co_await m_current;
        m_log.push_back("dropped " + std::to_string(Object().LocalPosition().y));
        // A default id names no running tween, so the await must not suspend the task for good.
        co_await TweenId{};
        m_log.push_back("done");
    }
};

TEST_F(TweenTest, ATaskAwaitsEachTweenInTurnAndACancelledOneLetsItGoOn) {
    Shaker* shaker = nullptr;
    Load([&](Scene& scene) { shaker = &scene.Root().CreateChild("card").AddComponent<Shaker>(); });
    shaker->StartTask(shaker->Sequence());
    Frames(4);
    EXPECT_TRUE(shaker->m_log.empty()) << "the first tween takes six frames";
    Frames(3);
    ASSERT_EQ(shaker->m_log.size(), 1U);
    EXPECT_EQ(shaker->m_log[0], "shrunk 0.500000") << "the task resumes with the tween at its end";
    // The drop needs 30 frames, so cancelling after about five leaves y short of 100, and the
    // logged text has to differ from the full drop.
    Frames(5);
    GetEngine().GetTweens().Cancel(shaker->m_current);
    Frames(1);
    ASSERT_EQ(shaker->m_log.size(), 3U) << "a cancelled tween and a tween that never ran do not hold the task";
    EXPECT_NE(shaker->m_log[1], "dropped 100.000000");
    EXPECT_EQ(shaker->m_log[2], "done");
}

TEST_F(TweenTest, FinishJumpsToTheEndAndCompletesEvenBeforeTheDelay) {
    GameObject* card = nullptr;
    Load([&](Scene& scene) { card = &scene.Root().CreateChild("card"); });
    Tweens& tweens = GetEngine().GetTweens();
    int completions = 0;
    const TweenId move = tweens.MoveTo(*card, {40.0F, 0.0F, 0.0F}, 1.0F,
                                       {.delay = 5.0F, .onComplete = [&] { ++completions; }});
    Frames(1);
    tweens.Finish(move);
    // The second call finds the tween already finished and has to change nothing, which the
    // completion count of 1 confirms.
    tweens.Finish(move);
    EXPECT_EQ(card->LocalPosition().x, 40.0F);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsRunning(move));
}

} // namespace
} // namespace casino::testing
