/*
 * Exercises the 3D physics world: handles, contacts, triggers, fast bodies, kinematic riders,
 * static meshes and the projection onto the canvas. Shapes are created in a world first and then
 * handed to the bodies of that same world. As in the 2D tests, Step is called by hand for pure
 * simulation, and engine frames are run where bodies drive game objects. A view turns each body's
 * position and rotation into a canvas place, a depth and a turn, and the object receives these.
 * The last tests follow that path from the body to the drawn object.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/physics_3d.h"

namespace casino::testing {
namespace {

constexpr float kStep = 1.0F / 50.0F;

// A Bullet world on its own object, with a recorder of every delivered event.
class Physics3DTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) {
            m_holder = &scene.Root().CreateChild("world");
            m_world = &m_holder->AddComponent<PhysicsWorld3D>();
        });
        m_world->AddContactListener(m_holder->Handle(), [this](const ContactEvent& event) { m_events.push_back(event); });
    }
    // Made on request, since several tests need empty space. Its top face lies at y = -50 + 50 =
    // 0.
    BodyHandle Floor() {
        Body3D floor;
        floor.type = BodyType::Static;
        floor.position = {0.0F, -50.0F, 0.0F};
        return m_world->CreateBody(floor, m_world->CreateBox({2000.0F, 100.0F, 2000.0F}));
    }
    // Each call makes a new sphere shape along with the body.
    BodyHandle Ball(Vec3 position, float radius = 10.0F) {
        Body3D ball;
        ball.position = position;
        ball.mass = 0.1F;
        return m_world->CreateBody(ball, m_world->CreateSphere(radius));
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            m_world->Step(kStep);
        }
    }
    // Measures where the rotated x axis points in the ground plane. A positive turn about y
    // carries +x towards -z, so z is negated to make the angle grow with the turn. The result lies
    // between -180 and 180 degrees.
    static float AngleAboutY(const Quat& rotation) {
        const Vec3 x = rotation.Rotate({1.0F, 0.0F, 0.0F});
        return std::atan2(-x.z, x.x) * 180.0F / std::numbers::pi_v<float>;
    }

    GameObject* m_holder = nullptr;
    PhysicsWorld3D* m_world = nullptr;
    std::vector<ContactEvent> m_events;
};

TEST_F(Physics3DTest, AHandleToADestroyedBodyDoesNothingEvenOnceItsSlotIsReused) {
    const BodyHandle gone = Ball({0.0F, 200.0F, 0.0F});
    m_world->DestroyBody(gone);
    const BodyHandle reused = Ball({300.0F, 200.0F, 0.0F});
    ASSERT_EQ(reused.index, gone.index) << "the test needs the slot to be reused";

    EXPECT_FALSE(m_world->IsAlive(gone));
    // All of these address the old generation. The checks on the reused body below would show a
    // change if the index alone were used.
    m_world->SetTransform(gone, {-500.0F, 0.0F, 0.0F}, Quat::AxisAngle({0, 1, 0}, 90.0F));
    m_world->SetVelocity(gone, {1000.0F, 0.0F, 0.0F});
    m_world->ApplyImpulse(gone, {1000.0F, 0.0F, 0.0F});
    m_world->ApplyForce(gone, {1000.0F, 0.0F, 0.0F});
    m_world->SetAngularVelocityDegrees(gone, {0.0F, 100.0F, 0.0F});
    m_world->DestroyBody(gone);
    EXPECT_EQ(m_world->Position(gone), Vec3{});
    EXPECT_EQ(m_world->Rotation(gone), Quat{});

    EXPECT_TRUE(m_world->IsAlive(reused));
    // No step has run since the body was made, so its state can be compared exactly.
    EXPECT_EQ(m_world->Position(reused), (Vec3{300.0F, 200.0F, 0.0F}));
    EXPECT_EQ(m_world->Velocity(reused), Vec3{});
    EXPECT_EQ(m_world->Rotation(reused), Quat{});
    // A failed creation gives the empty handle, the same value as a default BodyHandle.
    EXPECT_EQ(m_world->CreateBody({}, 42), BodyHandle{}) << "an unknown shape makes no body";
}

TEST_F(Physics3DTest, ContactsArriveAfterTheStepWhereTheWorldTakesChanges) {
    const BodyHandle floor = Floor();
    const BodyHandle ball = Ball({0.0F, 30.0F, 0.0F});
    BodyHandle created;
    m_world->AddContactListener(m_holder->Handle(), [&](const ContactEvent& event) {
        if (event.phase == ContactPhase::Begin) {
            // The new ball may take the slot just freed, so the old handle has to stay dead by its
            // generation. Both calls come from inside the event delivery, which works because the
            // step is over by then.
            m_world->DestroyBody(ball);
            created = Ball({0.0F, 500.0F, 0.0F});
        }
    });
    for (int i = 0; i < 50 && m_events.empty(); ++i) {
        Steps(1);
    }
    ASSERT_EQ(m_events.size(), 1U);
    EXPECT_EQ(m_events[0].phase, ContactPhase::Begin);
    EXPECT_FALSE(m_events[0].sensor);
    EXPECT_TRUE((m_events[0].a == ball && m_events[0].b == floor) || (m_events[0].a == floor && m_events[0].b == ball));
    EXPECT_FALSE(m_world->IsAlive(ball));
    EXPECT_TRUE(m_world->IsAlive(created));
    // Few enough steps that the new ball is still high in the air, so a second event could only
    // come from the destroyed one.
    Steps(5);
    EXPECT_EQ(m_events.size(), 1U) << "a destroyed body's contacts end without an event";
    EXPECT_LT(m_world->Position(created).y, 500.0F) << "the body made in the listener falls";
}

TEST_F(Physics3DTest, ATriggerReportsABodyEnteringAndLeavingOnceEach) {
    m_world->SetGravity({});
    // The box spans -30 to 30, so a ball of radius 10 touches it while its centre is between about
    // -40 and 40.
    const BodyHandle trigger = m_world->CreateTrigger({.position = {0.0F, 0.0F, 0.0F}}, m_world->CreateBox({60.0F, 60.0F, 60.0F}));
    const BodyHandle ball = Ball({-200.0F, 0.0F, 0.0F});
    m_world->SetVelocity(ball, {400.0F, 0.0F, 0.0F});
    // The ball moves 8 units a step: it enters after about 20 steps, leaves after about 30 and
    // ends near x 400.
    Steps(75);
    ASSERT_EQ(m_events.size(), 2U);
    for (const ContactEvent& event : m_events) {
        EXPECT_TRUE(event.sensor);
        EXPECT_EQ(event.a, trigger) << "the trigger comes first";
        EXPECT_EQ(event.b, ball);
    }
    EXPECT_EQ(m_events[0].phase, ContactPhase::Begin);
    EXPECT_EQ(m_events[1].phase, ContactPhase::End);
    EXPECT_NEAR(m_world->Velocity(ball).x, 400.0F, 1.0F) << "a trigger pushes nothing";
}

TEST_F(Physics3DTest, AFastSmallSphereStopsAtAThinWallOnlyWhenContinuous) {
    struct Case {
        bool continuous;
        bool passes;
    };
    // Without the sweep the case shows the fault the sweep mends: 2 m a step through 1 cm.
    for (const Case test : {Case{true, false}, Case{false, true}}) {
        // A separate world for each case keeps the walls and balls of the two apart.
        PhysicsWorld3D& world = m_holder->AddComponent<PhysicsWorld3D>(Vec3{});
        Body3D wall;
        wall.type = BodyType::Static;
        wall.position = {100.0F, 0.0F, 0.0F};
        world.CreateBody(wall, world.CreateBox({1.0F, 200.0F, 200.0F}));
        Body3D ball;
        ball.position = {0.0F, 0.0F, 0.0F};
        ball.mass = 0.01F;
        ball.continuous = test.continuous;
        const BodyHandle body = world.CreateBody(ball, world.CreateSphere(1.0F));
        // One step takes the ball from x 0 to 200. With a radius of 1 it overlaps the wall, which
        // spans 99.5 to 100.5, at neither end, so checking end positions alone finds no contact.
        world.SetVelocity(body, {10000.0F, 0.0F, 0.0F});
        for (int i = 0; i < 5; ++i) {
            world.Step(kStep);
        }
        EXPECT_EQ(world.Position(body).x > 100.0F, test.passes) << "continuous " << test.continuous << ", x "
                                                              << world.Position(body).x;
    }
}

TEST_F(Physics3DTest, AKinematicRotorTurnsEveryStepCarryingItsRidersAndWhatRestsOnIt) {
    Body3D rotor;
    rotor.type = BodyType::Kinematic;
    rotor.friction = 1.0F;
    // The disc has a radius of 300 and a height of 20, so its upper face is at y 10. That is where
    // the underside of the box placed below rests, at 20 - 10.
    const BodyHandle disc = m_world->CreateBody(rotor, m_world->CreateCylinder(300.0F, 20.0F));
    // Half a degree per step at 50 steps per second.
    m_world->SetKinematicMotion(disc, {}, {0.0F, 25.0F, 0.0F});
    // The trigger's place is given in world coordinates and then kept relative to the disc. It
    // overlaps the box without disturbing it, because triggers push nothing.
    const BodyHandle pocket = m_world->CreateTrigger({.position = {200.0F, 20.0F, 0.0F}, .rider = disc},
                                                     m_world->CreateBox({20.0F, 20.0F, 20.0F}));
    Body3D box;
    box.position = {200.0F, 20.0F, 0.0F};
    box.friction = 1.0F;
    // A resting body may be put to sleep and would then no longer be carried along, so the box is
    // kept awake.
    box.neverSleeps = true;
    const BodyHandle load = m_world->CreateBody(box, m_world->CreateBox({20.0F, 20.0F, 20.0F}));
    Steps(72); // 36 degrees
    // The disc and its rider follow the given motion exactly, hence the tight tolerance.
    EXPECT_NEAR(AngleAboutY(m_world->Rotation(disc)), 36.0F, 0.01F);
    const Vec3 ridden = m_world->Position(pocket);
    EXPECT_NEAR(std::atan2(-ridden.z, ridden.x) * 180.0F / std::numbers::pi_v<float>, 36.0F, 0.01F);
    EXPECT_NEAR(ridden.y, 20.0F, 1e-3F);
    const Vec3 carried = m_world->Position(load);
    // The box is moved by friction alone and may slip a little, so it gets 3 degrees of play, and
    // 10 units in its distance from the axis.
    EXPECT_NEAR(std::atan2(-carried.z, carried.x) * 180.0F / std::numbers::pi_v<float>, 36.0F, 3.0F)
        << "friction with a moving kinematic body carries the box";
    EXPECT_NEAR(std::hypot(carried.x, carried.z), 200.0F, 10.0F);
}

TEST_F(Physics3DTest, ABallDroppedIntoAStaticMeshBowlStaysInIt) {
    // A cone of 24 slices, 400 wide at the rim and 100 deep.
    std::vector<Vec3> vertices{{0.0F, 0.0F, 0.0F}};
    std::vector<std::uint32_t> indices;
    constexpr int kSlices = 24;
    for (int i = 0; i < kSlices; ++i) {
        const float angle = 2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / kSlices;
        vertices.push_back({200.0F * std::cos(angle), 100.0F, 200.0F * std::sin(angle)});
        const auto here = static_cast<std::uint32_t>(1 + i);
        // The remainder closes the ring: for the last slice, i = 23, the next vertex is 1 + 24 %
        // 24 = 1.
        const auto next = static_cast<std::uint32_t>(1 + (i + 1) % kSlices);
        // In this order the normal of each triangle points up into the bowl, towards the ball.
        indices.insert(indices.end(), {0U, next, here});
    }
    Body3D bowl;
    bowl.type = BodyType::Static;
    m_world->CreateBody(bowl, m_world->CreateMesh(vertices, indices));
    Body3D ball;
    // Halfway to the rim the surface is 50 high, so the ball drops onto the slope and not onto the
    // tip.
    ball.position = {100.0F, 150.0F, 0.0F};
    ball.mass = 0.05F;
    // Rolling friction and damping take energy out of the ball, so it settles instead of climbing
    // over the rim.
    ball.rollingFriction = 0.01F;
    ball.angularDamping = 0.3F;
    ball.linearDamping = 0.3F;
    const BodyHandle body = m_world->CreateBody(ball, m_world->CreateSphere(8.0F));
    // Five seconds, long enough to land and roll about.
    Steps(250);
    const Vec3 at = m_world->Position(body);
    EXPECT_GT(at.y, 0.0F) << "the ball fell through the mesh";
    EXPECT_LT(std::hypot(at.x, at.z), 200.0F);
    EXPECT_LT(at.y, 100.0F);
    // Only the body type differs from the bowl above, and the answer is the empty handle.
    EXPECT_EQ(m_world->CreateBody({.type = BodyType::Dynamic}, m_world->CreateMesh(vertices, indices)), BodyHandle{})
        << "a mesh body cannot move";
}

// Uses a plain local world with no game object, scene or engine around it, to show that stepping
// and contact delivery need none of them.
TEST(PhysicsWithoutAnEngineTest, AWorldOnItsOwnStepsAndTellsAnUnownedListener) {
    PhysicsWorld3D world;
    Body3D floor;
    floor.type = BodyType::Static;
    floor.position = {0.0F, -50.0F, 0.0F};
    world.CreateBody(floor, world.CreateBox({1000.0F, 100.0F, 1000.0F}));
    Body3D ball;
    ball.position = {0.0F, 20.0F, 0.0F};
    world.CreateBody(ball, world.CreateSphere(10.0F));
    int begun = 0;
    // The empty handle means that the listener has no owner, which differs from an owner that was
    // destroyed: this one is still told.
    world.AddContactListener({}, [&](const ContactEvent& event) { begun += event.phase == ContactPhase::Begin ? 1 : 0; });
    // Half a second, while the ball has only 10 units to fall.
    for (int i = 0; i < 25; ++i) {
        world.Step(kStep);
    }
    EXPECT_EQ(begun, 1);
}

TEST(ProjectTest, AWorldPoseShowsAtItsCanvasPlaceDepthAndTurn) {
    // With a tilt of t, the canvas y is y * sin t - z * cos t and the depth is -y * cos t - z *
    // sin t; scale and origin are applied to the place afterwards. For 30 degrees and the point
    // (0, 10, -10) that gives 5 + 8.66 for the place and -8.66 + 5 for the depth.
    struct Case {
        View3D view;
        Vec3 position;
        Quat rotation;
        ProjectedPose expected;
    };
    const Quat quarterAboutY = Quat::AxisAngle({0.0F, 1.0F, 0.0F}, 90.0F);
    const std::vector<Case> cases = {
        // From above, the far side (-z) is the canvas's top; height is depth.
        {{}, {10.0F, 50.0F, -20.0F}, {}, {{10.0F, 20.0F}, -50.0F, 0.0F}},
        {{.origin = {100.0F, -100.0F}, .scale = 2.0F}, {10.0F, 0.0F, 20.0F}, {}, {{120.0F, -140.0F}, 0.0F, 0.0F}},
        // A turn about y is a turn on the canvas, counter-clockwise.
        {{}, {}, quarterAboutY, {{0.0F, 0.0F}, 0.0F, 90.0F}},
        // From the front (tilted all the way), height is the canvas's y and z is depth.
        {{.tiltDegrees = 90.0F}, {10.0F, 50.0F, -20.0F}, {}, {{10.0F, 50.0F}, 20.0F, 0.0F}},
        {{.tiltDegrees = 30.0F}, {0.0F, 10.0F, -10.0F}, {}, {{0.0F, 5.0F + 8.660254F}, -8.660254F + 5.0F, 0.0F}},
    };
    for (const Case& test : cases) {
        const ProjectedPose pose = Project(test.view, test.position, test.rotation);
        EXPECT_NEAR(pose.position.x, test.expected.position.x, 1e-3F);
        EXPECT_NEAR(pose.position.y, test.expected.position.y, 1e-3F);
        EXPECT_NEAR(pose.depth, test.expected.depth, 1e-3F);
        EXPECT_NEAR(pose.rotationDegrees, test.expected.rotationDegrees, 1e-3F);
    }
}

TEST_F(Physics3DTest, TheViewPlacesTheObjectsOfBodiesAndABodyGoesWithItsObject) {
    // Seen from straight above, a falling body changes its depth but not its canvas place.
    m_world->SetView({.tiltDegrees = 0.0F, .origin = {0.0F, 100.0F}});
    m_world->SetSmoothing(Smoothing::None);
    GameObject& rotorImage = m_holder->CreateChild("rotor");
    GameObject& ballImage = m_holder->CreateChild("ball");
    Body3D rotor;
    rotor.type = BodyType::Kinematic;
    rotor.object = rotorImage.Handle();
    const BodyHandle disc = m_world->CreateBody(rotor, m_world->CreateCylinder(300.0F, 20.0F));
    m_world->SetKinematicMotion(disc, {}, {0.0F, 25.0F, 0.0F});
    Body3D ball;
    ball.position = {50.0F, 1000.0F, -30.0F}; // still falling after a second
    ball.object = ballImage.Handle();
    const BodyHandle body = m_world->CreateBody(ball, m_world->CreateSphere(10.0F));
    Frames(60); // 50 fixed steps
    // 50 steps of half a degree each; the turn about y shows up as the image's z rotation.
    EXPECT_NEAR(rotorImage.LocalRotation().z, 25.0F, 0.01F);
    EXPECT_NEAR(ballImage.WorldPosition().x, 50.0F, 1e-3F);
    // The ball's z of -30 becomes 30 up the canvas, and the view's origin adds 100.
    EXPECT_NEAR(ballImage.WorldPosition().y, 130.0F, 1e-3F);
    // The depth is the negated height, so the ball has a negative z while the disc at height 0
    // stays at 0.
    EXPECT_LT(ballImage.LocalPosition().z, rotorImage.LocalPosition().z) << "the ball above is drawn on top";
    ballImage.Destroy();
    Frames(3);
    // Destroying one image removes its own body and leaves the disc, whose image still exists.
    EXPECT_FALSE(m_world->IsAlive(body));
    EXPECT_TRUE(m_world->IsAlive(disc));
}

// Smoothing is not set here, so the test depends on interpolation being the world's default.
TEST_F(Physics3DTest, AnInterpolatedRotorIsDrawnBetweenItsLastTwoSteps) {
    GameObject& rotorImage = m_holder->CreateChild("rotor");
    Body3D rotor;
    rotor.type = BodyType::Kinematic;
    rotor.object = rotorImage.Handle();
    const BodyHandle disc = m_world->CreateBody(rotor, m_world->CreateCylinder(300.0F, 20.0F));
    m_world->SetKinematicMotion(disc, {}, {0.0F, 25.0F, 0.0F});
    // The first frame gives the image a starting turn to compare with.
    Frames(1);
    for (int frame = 0; frame < 30; ++frame) {
        const float before = rotorImage.LocalRotation().z;
        Frames(1);
        const float drawn = rotorImage.LocalRotation().z;
        // About 26 steps turn the rotor some 13 degrees, far from the jump at 180 in AngleAboutY.
        const float body = AngleAboutY(m_world->Rotation(disc));
        EXPECT_GT(drawn, before) << "frame " << frame;
        EXPECT_LE(drawn, body + 1e-3F);
        EXPECT_GE(drawn, body - 0.5F - 1e-3F) << "a step turns the rotor half a degree";
    }
}

} // namespace
} // namespace casino::testing
