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
    EXPECT_GT(card->LocalPosition().x, -100.0F);
    EXPECT_EQ(completions, 0);
    Frames(15);
    EXPECT_EQ(card->LocalPosition(), (Vec3{300.0F, 50.0F, 2.0F}));
    EXPECT_EQ(completions, 1);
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
    Frames(3);
    tweens.Cancel(scale);
    EXPECT_FALSE(tweens.IsRunning(scale));
    second->Destroy();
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
    tweens.ScaleTo(*card, {0.9F, 0.9F, 1.0F}, 0.08F, {.onComplete = [&] {
        tweens.ScaleTo(*card, {1.0F, 1.0F, 1.0F}, 0.12F, {.onComplete = [&] { done = true; }});
    }});
    tweens.Value(*card, 0.0F, 100.0F, 0.1F, [](float) {}, {.delay = 1.0F});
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
    const EaseCase cases[] = {
        {Ease::Linear, 0.5F},   {Ease::Smootherstep, 0.5F}, {Ease::InQuad, 0.25F},    {Ease::OutQuad, 0.75F},
        {Ease::InOutQuad, 0.5F}, {Ease::InCubic, 0.125F},   {Ease::OutCubic, 0.875F}, {Ease::InOutCubic, 0.5F},
        {Ease::InBack, -0.0876975F}, {Ease::OutBack, 1.0876975F}, {Ease::InOutBack, 0.5F},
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

} // namespace
} // namespace casino::testing
