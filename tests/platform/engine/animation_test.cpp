/*
 * Tests clip lengths, awaited playback, and stopping or replacing a clip, by stepping the engine
 * in frames of 1/60 s. SetUp gives a card two clips: "Lift", made of overlapping steps and one
 * event, and "Rest", which only takes up time. Dealer awaits clips from a task and logs each
 * return, so its log shows when control comes back. The frame counts are chosen to fall clearly
 * before or after the times set in the clips.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/animation.h"
#include "platform/engine/image.h"

namespace casino::testing {
namespace {

// A card object with a face below it and a clip that lifts the card, fades the face in
// and says when it is half way.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) {
            m_card = &scene.Root().CreateChild("card");
            m_face = &m_card->CreateChild("face").AddComponent<Image>();
            m_face->SetAlpha(0.0F);
            m_animation = &m_card->AddComponent<Animation>();
        });
        AnimationClip lift("Lift");
        // The length follows from the step that ends last: the fade starts at 0.1 s and takes 0.4
        // s, giving 0.5 s, while the moves end at 0.25 s and 0.1 s. The empty path means the card
        // itself, and "missing" names no child, so playback has to get past a step without a
        // target.
        lift.Move(0.0F, "", {0.0F, 30.0F, 0.0F}, 0.25F, Ease::OutBounce)
            .Fade(0.1F, "face", 1.0F, 0.4F)
            .Call(0.25F, [this] { m_events.push_back("half"); })
            .Move(0.0F, "missing", {1.0F, 1.0F, 1.0F}, 0.1F);
        m_animation->AddClip(lift);
        m_animation->AddClip(AnimationClip("Rest").Lasting(0.3F));
    }

    GameObject* m_card = nullptr;
    Image* m_face = nullptr;
    Animation* m_animation = nullptr;
    std::vector<std::string> m_events;
};

class Dealer : public Component {
public:
    Animation* m_animation = nullptr;
    std::vector<std::string> m_log;
    Task Deal() {
        co_await m_animation->Play("Lift");
        m_log.push_back("lifted");
        // No clip has this name, so the await must finish at once and let "Rest" begin.
        co_await m_animation->Play("Nothing");
        m_log.push_back("nothing");
        co_await m_animation->Play("Rest");
        m_log.push_back("rested");
    }
};

TEST_F(AnimationTest, AClipHasTheLengthOfItsLastStepAndAnUnknownOneHasNone) {
    EXPECT_FLOAT_EQ(m_animation->Length("Lift"), 0.5F);
    EXPECT_FLOAT_EQ(m_animation->Length("Rest"), 0.3F);
    EXPECT_EQ(m_animation->Length("Nothing"), 0.0F);
    EXPECT_TRUE(m_animation->HasClip("Rest"));
    m_animation->AddClip(AnimationClip("Rest").Lasting(1.0F));
    EXPECT_FLOAT_EQ(m_animation->Length("Rest"), 1.0F) << "a clip of the same name replaces the old one";
}

TEST_F(AnimationTest, AnAwaitedClipEndsWithEveryStepAtItsEndAndItsEventsRunOnce) {
    Dealer& dealer = m_card->AddComponent<Dealer>();
    dealer.m_animation = m_animation;
    dealer.StartTask(dealer.Deal());
    EXPECT_TRUE(m_animation->IsPlaying("Lift"));
    // Ten frames are about 0.17 s: the fade is under way, and the event at 0.25 s is still to
    // come.
    Frames(10);
    EXPECT_GT(m_face->Alpha(), 0.0F);
    EXPECT_LT(m_face->Alpha(), 1.0F);
    EXPECT_TRUE(m_events.empty()) << "the event is due a quarter of a second in";
    EXPECT_TRUE(dealer.m_log.empty());
    // Now 33 frames or 0.55 s in all, past the 0.5 s of "Lift" but well inside the 0.3 s of
    // "Rest".
    Frames(23);
    EXPECT_EQ(m_events, std::vector<std::string>{"half"});
    EXPECT_EQ(dealer.m_log, (std::vector<std::string>{"lifted", "nothing"}))
        << "an unknown clip does not hold the task";
    EXPECT_EQ(m_card->LocalPosition().y, 30.0F);
    EXPECT_EQ(m_face->Alpha(), 1.0F);
    EXPECT_TRUE(m_animation->IsPlaying("Rest"));
    // 54 frames make 0.9 s, beyond the 0.8 s that both clips need together.
    Frames(21);
    EXPECT_EQ(dealer.m_log.back(), "rested");
    EXPECT_EQ(m_events.size(), 1U);
}

TEST_F(AnimationTest, StoppingOrReplayingLeavesTheObjectsWhereTheyAreAndDropsLaterEvents) {
    m_animation->Play("Lift");
    Frames(6);
    m_animation->Stop();
    EXPECT_FALSE(m_animation->IsPlaying());
    const float height = m_card->LocalPosition().y;
    // Half a second more would have carried the clip past its event and its end, had it still been
    // running.
    Frames(30);
    EXPECT_EQ(m_card->LocalPosition().y, height);
    EXPECT_TRUE(m_events.empty());

    m_animation->Play("Lift");
    Frames(6);
    m_animation->Play("Rest");
    EXPECT_TRUE(m_animation->IsPlaying("Rest"));
    EXPECT_FALSE(m_animation->IsPlaying("Lift"));
    Frames(30);
    EXPECT_TRUE(m_events.empty()) << "the replaced clip's event never comes";
    // The fade was dropped along with its clip, so the face never becomes fully opaque.
    EXPECT_LT(m_face->Alpha(), 1.0F);
}

} // namespace
} // namespace casino::testing
