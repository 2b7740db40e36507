/*
 * Exercises the 2D physics world through body handles, contact events and the game objects that
 * bodies drive. Each test starts with a static floor and a listener that stores events in
 * m_events. Tests of the simulation alone call Step by hand, while those about driven objects run
 * engine frames and let the fixed step advance the world. Contacts are delivered after a step has
 * finished, so listeners may create and destroy bodies. Distances are canvas units, 100 to the
 * metre.
 */
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/physics_2d.h"

namespace casino::testing {
namespace {

// The step for worlds advanced by hand, the same 50 a second that the engine's frames give.
constexpr float kStep = 1.0F / 50.0F;

// A world component on its own object, with a floor whose top edge lies at y = 0, and a
// recorder of every delivered event.
class Physics2DTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) {
            m_holder = &scene.Root().CreateChild("world");
            m_world = &m_holder->AddComponent<PhysicsWorld2D>();
        });
        Body2D floor;
        floor.type = BodyType::Static;
        // The box is 100 high, so its top edge is at -50 + 50 = 0.
        floor.position = {0.0F, -50.0F};
        m_floor = m_world->CreateBody(floor, Shape2D::Box({2000.0F, 100.0F}));
        // The holder owns this listener, so recording lasts as long as the holder does.
        m_world->AddContactListener(m_holder->Handle(), [this](const ContactEvent& event) { m_events.push_back(event); });
    }
    // Leaves the type at its default, which is a body that moves and falls.
    BodyHandle Ball(Vec2 position, float radius = 10.0F) {
        Body2D ball;
        ball.position = position;
        return m_world->CreateBody(ball, Shape2D::Circle(radius));
    }
    // Advances the world directly, without running an engine frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            m_world->Step(kStep);
        }
    }
    int Count(ContactPhase phase) const {
        int count = 0;
        for (const ContactEvent& event : m_events) {
            count += event.phase == phase ? 1 : 0;
        }
        return count;
    }

    GameObject* m_holder = nullptr;
    PhysicsWorld2D* m_world = nullptr;
    BodyHandle m_floor;
    std::vector<ContactEvent> m_events;
};

TEST_F(Physics2DTest, AHandleToADestroyedBodyDoesNothingEvenOnceItsSlotIsReused) {
    const BodyHandle gone = Ball({0.0F, 200.0F});
    m_world->DestroyBody(gone);
    const BodyHandle reused = Ball({300.0F, 200.0F});
    // Both handles now share an index and differ in generation. If the slot were not reused, the
    // calls below would prove nothing.
    ASSERT_EQ(reused.index, gone.index) << "the test needs the slot to be reused";

    EXPECT_FALSE(m_world->IsAlive(gone));
    // A world that looked only at the index would apply each of these to the new body, and the
    // checks further down would see it moved, pushed, disabled or gone.
    m_world->SetTransform(gone, {-500.0F, 0.0F}, 45.0F);
    m_world->SetVelocity(gone, {1000.0F, 0.0F});
    m_world->ApplyImpulse(gone, {1000.0F, 0.0F});
    m_world->SetEnabled(gone, false);
    m_world->DestroyBody(gone);
    EXPECT_FALSE(m_world->AddShape(gone, Shape2D::Circle(5.0F)));
    // A dead handle reads as the zero vector rather than failing.
    EXPECT_EQ(m_world->Position(gone), Vec2{});

    EXPECT_TRUE(m_world->IsAlive(reused));
    EXPECT_EQ(m_world->Position(reused), (Vec2{300.0F, 200.0F}));
    EXPECT_EQ(m_world->Velocity(reused), Vec2{});
    Steps(1);
    EXPECT_TRUE(m_world->IsAlive(reused));
    EXPECT_FALSE(m_world->IsAlive(BodyHandle{}));
}

TEST_F(Physics2DTest, ContactsArriveAfterTheStepWhereTheWorldTakesChanges) {
    // The ball's lower edge is at 20, so it falls 20 units before it touches. That takes about a
    // fifth of a second, roughly 10 steps; the 50 in the loop below is only a cap.
    const BodyHandle ball = Ball({0.0F, 30.0F});
    BodyHandle created;
    m_world->AddContactListener(m_holder->Handle(), [&](const ContactEvent& event) {
        if (event.phase != ContactPhase::Begin) {
            return;
        }
        // A locked world would refuse these; after the step it takes them.
        m_world->DestroyBody(ball);
        // Placed high up so that it makes no contact of its own: in the 20 steps that follow it
        // drops about 80 of its 500 units.
        created = Ball({500.0F, 500.0F});
        m_world->SetTransform(m_floor, {0.0F, -60.0F}, 0.0F);
    });
    for (int i = 0; i < 50 && m_events.empty(); ++i) {
        Steps(1);
    }
    ASSERT_EQ(m_events.size(), 1U);
    EXPECT_EQ(m_events[0].phase, ContactPhase::Begin);
    EXPECT_FALSE(m_events[0].sensor);
    // Between two solid bodies the order of a and b is left open, so either one is accepted.
    EXPECT_TRUE((m_events[0].a == ball && m_events[0].b == m_floor) || (m_events[0].a == m_floor && m_events[0].b == ball));
    EXPECT_FALSE(m_world->IsAlive(ball));
    EXPECT_TRUE(m_world->IsAlive(created));
    EXPECT_NEAR(m_world->Position(m_floor).y, -60.0F, 1e-3F);
    Steps(20);
    EXPECT_EQ(m_events.size(), 1U) << "a destroyed body leaves no end event";
}

TEST_F(Physics2DTest, ASensorReportsABodyEnteringAndLeavingOnceEach) {
    m_world->SetGravity({});
    Body2D gate;
    gate.type = BodyType::Static;
    gate.position = {0.0F, 300.0F};
    // The gate covers x -25 to 25, and with gravity off the runner crosses it in a straight line.
    const BodyHandle sensor = m_world->CreateBody(gate, Shape2D::Box({50.0F, 50.0F}).AsSensor());
    // Two shapes on the moving body still make one body entering.
    Body2D runner;
    runner.position = {-200.0F, 300.0F};
    runner.velocity = {400.0F, 0.0F};
    const BodyHandle body = m_world->CreateBody(runner, Shape2D::Circle(10.0F));
    // The body now reaches from 10 behind its centre to 17 ahead of it. Its two shapes enter and
    // leave at different steps, so counting shapes instead of bodies would give more than two
    // events.
    m_world->AddShape(body, Shape2D::Box({10.0F, 10.0F}, {12.0F, 0.0F}));
    // 80 steps at 8 units a step carry the body from -200 to 440, well past the gate.
    Steps(80);
    ASSERT_EQ(m_events.size(), 2U);
    for (const ContactEvent& event : m_events) {
        EXPECT_TRUE(event.sensor);
        EXPECT_EQ(event.a, sensor) << "the sensor comes first";
        EXPECT_EQ(event.b, body);
    }
    EXPECT_EQ(m_events[0].phase, ContactPhase::Begin);
    EXPECT_EQ(m_events[1].phase, ContactPhase::End);
    EXPECT_GT(m_world->Position(body).x, 300.0F) << "nothing bounces off a sensor";
}

TEST_F(Physics2DTest, ABodyDrivesItsObjectFromTheFixedStepAndGoesWithIt) {
    // Without smoothing the object sits exactly where its body is, which the close comparison
    // below relies on.
    m_world->SetSmoothing(Smoothing::None);
    GameObject& ballObject = m_holder->CreateChild("ball");
    Body2D ball;
    ball.position = {0.0F, 1000.0F};
    ball.angularVelocityDegrees = 90.0F;
    ball.object = ballObject.Handle();
    const BodyHandle body = m_world->CreateBody(ball, Shape2D::Circle(10.0F));
    // A second of frames at 60 per second is 50 fixed steps: half of g t^2 is 490.5
    // canvas units at 100 units to the metre.
    Frames(60);
    // The fall is added up in steps, which may differ from the exact formula by about 981 * 0.02 /
    // 2 = 9.8 units after a second; the tolerance covers that.
    EXPECT_NEAR(m_world->Position(body).y, 1000.0F - 490.5F, 15.0F);
    EXPECT_NEAR(ballObject.WorldPosition().y, m_world->Position(body).y, 1e-3F);
    // At 1.8 degrees a step, a tolerance of 1 admits neither a step too many nor one too few.
    EXPECT_NEAR(ballObject.LocalRotation().z, 90.0F, 1.0F);
    EXPECT_EQ(m_world->DrivenObject(body), ballObject.Handle());

    ballObject.Destroy();
    // The body is removed in the frames after its object goes, not inside Destroy.
    Frames(3);
    EXPECT_FALSE(m_world->IsAlive(body));
}

TEST_F(Physics2DTest, AnInterpolatedObjectMovesInEveryFrameWithinAStepOfItsBody) {
    struct Case {
        Smoothing smoothing;
        // At 60 frames to 50 steps about one frame in six has no step. An object without smoothing
        // stands still in such a frame, while an interpolated one keeps moving.
        bool movesEveryFrame;
    };
    for (const Case test : {Case{Smoothing::Interpolate, true}, Case{Smoothing::None, false}}) {
        m_world->SetSmoothing(test.smoothing);
        GameObject& object = m_holder->CreateChild("runner");
        Body2D runner;
        runner.position = {-500.0F, 500.0F};
        runner.velocity = {500.0F, 0.0F};
        // Without gravity the runner keeps its height and moves 10 units in each step.
        runner.gravityScale = 0.0F;
        runner.object = object.Handle();
        const BodyHandle body = m_world->CreateBody(runner, Shape2D::Circle(10.0F));
        Frames(1);
        bool everyFrame = true;
        for (int frame = 0; frame < 30; ++frame) {
            const float before = object.WorldPosition().x;
            Frames(1);
            everyFrame = everyFrame && object.WorldPosition().x > before;
            // 500 units a second is 10 a step: the drawing lags the body by less.
            EXPECT_LE(object.WorldPosition().x, m_world->Position(body).x + 1e-3F);
            EXPECT_GE(object.WorldPosition().x, m_world->Position(body).x - 10.0F - 1e-3F);
        }
        EXPECT_EQ(everyFrame, test.movesEveryFrame);
        // The jump is several hundred units, so blending from the old place would draw the object
        // well short of 300.
        m_world->SetTransform(body, {300.0F, 0.0F}, 0.0F);
        Frames(1);
        EXPECT_GT(object.WorldPosition().x, 299.0F) << "a body put somewhere is drawn there at once";
        // Its body goes with it, so the next case does not share the world with this runner.
        object.Destroy();
    }
}

TEST_F(Physics2DTest, AListenerWhoseOwnerIsDestroyedHearsNothing) {
    GameObject& owner = m_holder->CreateChild("owner");
    int heard = 0;
    m_world->AddContactListener(owner.Handle(), [&](const ContactEvent&) { ++heard; });
    owner.Destroy();
    Frames(1);
    // The ball has 5 units to fall, about a tenth of a second, so 10 steps are enough for the
    // contact.
    Ball({0.0F, 15.0F});
    Steps(10);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Count(ContactPhase::Begin), 1) << "the other listener still hears";
}

TEST_F(Physics2DTest, ADisabledBodyLeavesItsContactsQuietlyAndBeginsThemAgain) {
    const BodyHandle ball = Ball({0.0F, 12.0F});
    Steps(5);
    ASSERT_EQ(Count(ContactPhase::Begin), 1);
    // Disabling ends the contact without an End event, yet the world forgets it: enabling the ball
    // where it rests counts as a new Begin.
    m_world->SetEnabled(ball, false);
    Steps(5);
    EXPECT_EQ(Count(ContactPhase::End), 0);
    m_world->SetEnabled(ball, true);
    Steps(5);
    EXPECT_EQ(Count(ContactPhase::Begin), 2);
}

} // namespace
} // namespace casino::testing
