#include "roulette/wheel/wheel_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <LinearMath/btQuickprof.h>

#include "platform/random.h"
#include "roulette/wheel/revolution_shape.h"
#include "roulette/wheel/wheel_geometry.h"

namespace casino::roulette {

namespace {

constexpr float kWorldHalf = 60.0F;
constexpr unsigned short kMaxHandles = 128;
constexpr float kStepSeconds = static_cast<float>(1.0 / wheel::STEPS_PER_SECOND);

// The rotor comes back to the same place after this many steps, the launch points after
// these; the clock wraps at their common multiple so that angles never lose precision.
constexpr std::int64_t kRotorPeriodSteps = 720;
constexpr std::int64_t kLaunchSetPeriodSteps = 2400;
constexpr std::int64_t kWheelPeriodSteps = 7200;

// Materials: the ball is a hard resin ball on lacquered wood and metal frets.
constexpr float kBallMass = 0.006F;
constexpr float kBallFriction = 0.45F;
constexpr float kBallRestitution = 0.55F;
constexpr float kBallLinearDamping = 0.2F;
constexpr float kBallAngularDamping = 0.1F;
constexpr float kBowlFriction = 0.4F;
constexpr float kBowlRestitution = 0.35F;
constexpr float kRotorFriction = 0.6F;
constexpr float kRotorRestitution = 0.45F;
constexpr float kDeflectorRestitution = 0.6F;

float Radians(const double degrees) {
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

btVector3 OnCircle(const float radius, const float height, const float radians) {
    return {radius * std::cos(radians), height, -radius * std::sin(radians)};
}

btQuaternion AboutUp(const float radians) {
    return btQuaternion(btVector3(0.0F, 1.0F, 0.0F), radians);
}

// The centre of a ball touching the track at `radius`, at angle `radians`.
btVector3 OnTrack(const float radius, const float radians) {
    const float slope = wheel::TrackSlopeAt(radius);
    return OnCircle(radius - wheel::BALL_RADIUS * std::sin(slope),
                    wheel::TrackHeightAt(radius) + wheel::BALL_RADIUS * std::cos(slope), radians);
}

constexpr float kParkRadius = 34.0F;

// The detectors only report what the broadphase tells them; the ball never collides with
// them, so no contact between them is ever computed.
class WheelDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override {
        if (!first->hasContactResponse() || !second->hasContactResponse()) {
            return false;
        }
        return btCollisionDispatcher::needsCollision(first, second);
    }
};

// The rotor's region, where the frets are and the detectors can hold the ball.
constexpr float kRotorRegion = wheel::ROTOR_RADIUS + 2.0F * wheel::BALL_RADIUS;
// How many pockets either side of the ball keep their detectors' and frets' bounds fresh.
constexpr int kDetectorsAround = 2;

void NoProfileZone(const char*) {}
void NoProfileLeave() {}

} // namespace

// Everything of the physics library, kept out of the header.
struct WheelSimulation::Physics {
    Physics();
    ~Physics();

    btDefaultCollisionConfiguration configuration;
    WheelDispatcher dispatcher{&configuration};
    // A sweep-and-prune broadphase keeps its handles from the start, where a tree would
    // allocate nodes as the ball and the detectors move.
    btAxisSweep3 broadphase{btVector3(-kWorldHalf, -kWorldHalf, -kWorldHalf), btVector3(kWorldHalf, kWorldHalf, kWorldHalf),
                            kMaxHandles};
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    RevolutionShape bowlShape{wheel::TrackProfile()};
    std::unique_ptr<btRigidBody> bowl;
    btBoxShape uprightDeflector{btVector3(wheel::DEFLECTOR_WIDTH, wheel::DEFLECTOR_HEIGHT, wheel::DEFLECTOR_WIDTH) * 0.5F};
    btBoxShape lyingDeflector{btVector3(wheel::DEFLECTOR_WIDTH, wheel::DEFLECTOR_HEIGHT * 0.6F, wheel::DEFLECTOR_LENGTH) * 0.5F};
    std::array<std::unique_ptr<btRigidBody>, wheel::DEFLECTOR_COUNT> deflectors;
    RevolutionShape rotorShape{wheel::ROTOR_PROFILE};
    btDefaultMotionState rotorMotion;
    std::unique_ptr<btRigidBody> rotor;
    btBoxShape fretShape{btVector3((wheel::POCKET_OUTER_RADIUS - wheel::POCKET_INNER_RADIUS) * 0.5F,
                                   (wheel::FRET_TOP - wheel::POCKET_FLOOR_OUTER) * 0.5F, wheel::FRET_THICKNESS * 0.5F)};
    // Each fret is a body of its own riding the rotor: the ball's pairs with the frets
    // come and go from the library's pools, where a compound of them would allocate.
    std::array<btDefaultMotionState, POCKET_COUNT> fretMotions;
    std::array<std::unique_ptr<btRigidBody>, POCKET_COUNT> frets;
    std::array<btTransform, POCKET_COUNT> fretPlaces;

    btSphereShape ballShape{wheel::BALL_RADIUS};
    btDefaultMotionState ballMotion;
    std::unique_ptr<btRigidBody> ball;

    btBoxShape detectorShape{
        btVector3(wheel::DETECTOR_HALF_RADIAL, wheel::DETECTOR_HALF_HEIGHT, wheel::DETECTOR_HALF_WIDTH)};
    std::array<btGhostObject, POCKET_COUNT> detectors;
    std::array<btTransform, POCKET_COUNT> detectorPlaces; // in the rotor's frame
};

WheelSimulation::Physics::Physics() {
    // The library's profiler keeps process-wide state; the fairness tool runs wheels on
    // several threads at once.
    btSetCustomEnterProfileZoneFunc(NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(NoProfileLeave);

    world.setGravity(btVector3(0.0F, -wheel::GRAVITY, 0.0F));
    // Only what moves needs new bounds each step; the detectors get theirs where the ball
    // is (see UpdateDetectorBounds).
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);

    bowl = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0F, nullptr, &bowlShape));
    bowl->setFriction(kBowlFriction);
    bowl->setRestitution(kBowlRestitution);
    world.addRigidBody(bowl.get());

    const ProfilePoint upper = wheel::TrackProfile()[wheel::LOWER_CONE];
    const ProfilePoint lower = wheel::TrackProfile()[wheel::LOWER_CONE + 1];
    for (int d = 0; d < wheel::DEFLECTOR_COUNT; ++d) {
        const float angle = 2.0F * std::numbers::pi_v<float> * (static_cast<float>(d) + 0.5F) /
                            static_cast<float>(wheel::DEFLECTOR_COUNT);
        const float along = (wheel::DEFLECTOR_RADIUS - lower.radius) / (upper.radius - lower.radius);
        const float surface = lower.height + along * (upper.height - lower.height);
        const btVector3 centre = OnCircle(wheel::DEFLECTOR_RADIUS, surface + wheel::DEFLECTOR_HEIGHT * 0.3F, angle);
        // Upright ones stand across the track; the others lie along it.
        btBoxShape* shape = d % 2 == 0 ? &uprightDeflector : &lyingDeflector;
        auto& deflector = deflectors[static_cast<std::size_t>(d)];
        deflector = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0F, nullptr, shape));
        deflector->setWorldTransform(btTransform(AboutUp(angle), centre));
        deflector->setFriction(kBowlFriction);
        deflector->setRestitution(kDeflectorRestitution);
        world.addRigidBody(deflector.get());
    }

    const auto kinematic = [this](btRigidBody& body) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setFriction(kRotorFriction);
        body.setRestitution(kRotorRestitution);
        world.addRigidBody(&body);
    };
    rotor = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0F, &rotorMotion, &rotorShape));
    kinematic(*rotor);
    for (int pocket = 0; pocket < POCKET_COUNT; ++pocket) {
        const auto slot = static_cast<std::size_t>(pocket);
        const float angle = Radians(wheel::FretAngleDegrees(pocket));
        const float mid = (wheel::POCKET_OUTER_RADIUS + wheel::POCKET_INNER_RADIUS) * 0.5F;
        fretPlaces[slot] = btTransform(AboutUp(angle), OnCircle(mid, (wheel::FRET_TOP + wheel::POCKET_FLOOR_OUTER) * 0.5F, angle));
        fretMotions[slot].setWorldTransform(fretPlaces[slot]);
        frets[slot] = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.0F, &fretMotions[slot], &fretShape));
        kinematic(*frets[slot]);
        // Their bounds are kept fresh by hand where the ball is (UpdateNearBounds).
        frets[slot]->forceActivationState(DISABLE_SIMULATION);
    }

    btVector3 inertia;
    ballShape.calculateLocalInertia(kBallMass, inertia);
    ball = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kBallMass, &ballMotion, &ballShape, inertia));
    ball->setFriction(kBallFriction);
    ball->setRestitution(kBallRestitution);
    ball->setRollingFriction(0.0F);
    ball->setDamping(kBallLinearDamping, kBallAngularDamping);
    ball->setActivationState(DISABLE_DEACTIVATION);
    // The sweep uses a core half the ball's size: it still catches a fret, but never the
    // curved track the ball rolls on, which a full-size sweep would touch at every step.
    ball->setCcdSweptSphereRadius(wheel::BALL_RADIUS * 0.5F);

    for (int i = 0; i < POCKET_COUNT; ++i) {
        const float angle = Radians(PocketAngleDegrees(i));
        detectorPlaces[static_cast<std::size_t>(i)] =
            btTransform(AboutUp(angle), OnCircle(wheel::DETECTOR_RADIUS, wheel::DETECTOR_HEIGHT, angle));
    }
    for (btGhostObject& detector : detectors) {
        detector.setCollisionShape(&detectorShape);
        detector.setCollisionFlags(detector.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&detector, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
        detector.forceActivationState(DISABLE_SIMULATION);
    }
}

WheelSimulation::Physics::~Physics() {
    for (btGhostObject& detector : detectors) {
        world.removeCollisionObject(&detector);
    }
    if (ball->isInWorld()) {
        world.removeRigidBody(ball.get());
    }
    for (auto& fret : frets) {
        world.removeRigidBody(fret.get());
    }
    world.removeRigidBody(rotor.get());
    for (auto& deflector : deflectors) {
        world.removeRigidBody(deflector.get());
    }
    world.removeRigidBody(bowl.get());
}

WheelSimulation::WheelSimulation()
    : m_physics(std::make_unique<Physics>()), m_detectors(DetectorTiming::ForStepRate(wheel::STEPS_PER_SECOND)) {
    ResetToStep(0);
}

WheelSimulation::~WheelSimulation() = default;

double WheelSimulation::RotorAngleDegrees() const {
    return -static_cast<double>(wheel::ROTOR_DEGREES_PER_STEP) * static_cast<double>(m_steps % kRotorPeriodSteps);
}

double WheelSimulation::LaunchSetAngleDegrees() const {
    return static_cast<double>(wheel::LAUNCH_SET_DEGREES_PER_SECOND) * static_cast<double>(m_steps % kLaunchSetPeriodSteps) /
           wheel::STEPS_PER_SECOND;
}

void WheelSimulation::PlaceMovingParts(const bool jump) {
    Physics& physics = *m_physics;
    const btQuaternion turn = AboutUp(Radians(RotorAngleDegrees()));
    const btTransform rotorPlace(turn, btVector3(0.0F, 0.0F, 0.0F));
    const auto place = [&physics, jump](btRigidBody& part, const btTransform& where) {
        part.getMotionState()->setWorldTransform(where);
        if (jump) {
            // A jump is not a movement: the rotor must not fling the ball with the speed of it.
            part.setWorldTransform(where);
            part.setInterpolationWorldTransform(where);
            physics.world.updateSingleAabb(&part);
        }
    };
    place(*physics.rotor, rotorPlace);
    for (std::size_t i = 0; i < physics.frets.size(); ++i) {
        place(*physics.frets[i], rotorPlace * physics.fretPlaces[i]);
    }
    for (std::size_t i = 0; i < physics.detectors.size(); ++i) {
        btGhostObject& detector = physics.detectors[i];
        detector.setWorldTransform(rotorPlace * physics.detectorPlaces[i]);
        if (jump) {
            physics.world.updateSingleAabb(&detector);
        }
    }
}

void WheelSimulation::UpdateDetectorBounds() {
    // The detectors and frets far from the ball keep stale bounds in the broadphase: they
    // cannot touch the ball, and the exact test in UpdateDetectors uses the detectors'
    // true place anyway.
    Physics& physics = *m_physics;
    btRigidBody& ball = *physics.ball;
    const btVector3 at = ball.getWorldTransform().getOrigin();
    const bool nearRotor = at.x() * at.x() + at.z() * at.z() < kRotorRegion * kRotorRegion;
    // Continuous collision is for the thin frets; on the smooth track it would only cost.
    ball.setCcdMotionThreshold(nearRotor ? wheel::BALL_RADIUS * 0.5F : 0.0F);
    if (!nearRotor) {
        return;
    }
    const int pocket = PocketUnderBall();
    for (int offset = -kDetectorsAround; offset <= kDetectorsAround; ++offset) {
        const auto i = static_cast<std::size_t>((pocket + offset + POCKET_COUNT) % POCKET_COUNT);
        physics.world.updateSingleAabb(&physics.detectors[i]);
        // Fret i parts pocket i from pocket i + 1; the kinematic fret takes the bounds of
        // where its motion state will put it in this step.
        btRigidBody& fret = *physics.frets[i];
        btTransform next;
        fret.getMotionState()->getWorldTransform(next);
        fret.setWorldTransform(next);
        physics.world.updateSingleAabb(&fret);
    }
}

void WheelSimulation::ResetToStep(const std::int64_t steps) {
    Physics& physics = *m_physics;
    m_steps = ((steps % kWheelPeriodSteps) + kWheelPeriodSteps) % kWheelPeriodSteps;
    m_inPlay = false;
    m_ballFree = false;
    m_stepsSinceLaunch = 0;
    m_detectors.Reset();
    if (physics.ball->isInWorld()) {
        physics.world.removeRigidBody(physics.ball.get());
    }
    const float angle = Radians(LaunchSetAngleDegrees());
    const btTransform parked(AboutUp(angle), OnTrack(kParkRadius, angle));
    physics.ballMotion.setWorldTransform(parked);
    physics.ball->setWorldTransform(parked);
    PlaceMovingParts(true);
}

void WheelSimulation::Launch(Random& random, const float lead) {
    const int force = random.Range(0, static_cast<int>(wheel::START_VALUES.size()));
    const int point = random.Range(0, wheel::LAUNCH_POINT_COUNT);
    Launch(point, force, lead);
}

void WheelSimulation::Launch(const int point, const int force, const float lead) {
    Physics& physics = *m_physics;
    btRigidBody& ball = *physics.ball;
    // Taking the ball out of the world and back drops its old contacts, so a spin does not
    // depend on how the last one ended.
    if (ball.isInWorld()) {
        physics.world.removeRigidBody(&ball);
    }
    const float speed = wheel::START_VALUES[static_cast<std::size_t>(force)] * wheel::SPEED_PER_FORCE;
    const float radius = wheel::OrbitRadius(speed);
    // A ball released `lead` of a step early is that much farther along its orbit.
    const float ahead = std::clamp(lead, 0.0F, 1.0F) * kStepSeconds * speed / radius;
    const float angle = Radians(LaunchSetAngleDegrees() + 360.0 * point / wheel::LAUNCH_POINT_COUNT) + ahead;
    const btTransform start(AboutUp(angle), OnTrack(radius, angle));
    physics.ballMotion.setWorldTransform(start);
    ball.setWorldTransform(start);
    ball.setInterpolationWorldTransform(start);
    ball.clearForces();
    // Anticlockwise along the track, against the rotor's turn, already rolling: a ball
    // thrown sliding would lose a third of its speed at once.
    const btVector3 along(-std::sin(angle), 0.0F, -std::cos(angle));
    const float slope = wheel::TrackSlopeAt(radius);
    const btVector3 outwards(std::cos(angle), 0.0F, -std::sin(angle));
    const btVector3 normal = btVector3(0.0F, std::cos(slope), 0.0F) - outwards * std::sin(slope);
    ball.setLinearVelocity(along * speed);
    ball.setInterpolationLinearVelocity(along * speed);
    ball.setAngularVelocity(normal.cross(along * speed) / wheel::BALL_RADIUS);
    ball.setInterpolationAngularVelocity(ball.getAngularVelocity());
    physics.world.addRigidBody(&ball);
    PlaceMovingParts(true);
    m_detectors.Reset();
    m_inPlay = true;
    m_ballFree = true;
    m_stepsSinceLaunch = 0;
}

void WheelSimulation::UpdateDetectors() {
    Physics& physics = *m_physics;
    const btVector3 centre = physics.ball->getWorldTransform().getOrigin();
    const btVector3 half = physics.detectorShape.getHalfExtentsWithMargin();
    for (int i = 0; i < POCKET_COUNT; ++i) {
        btGhostObject& detector = physics.detectors[static_cast<std::size_t>(i)];
        bool inside = false;
        // The broadphase tells which detectors the ball's bounds touch; the ball counts as
        // in a pocket once its centre is inside the detector's box.
        for (int k = 0; k < detector.getNumOverlappingObjects() && !inside; ++k) {
            if (detector.getOverlappingObject(k) == physics.ball.get()) {
                const btVector3 local = detector.getWorldTransform().invXform(centre);
                inside = std::fabs(local.x()) <= half.x() && std::fabs(local.y()) <= half.y() &&
                         std::fabs(local.z()) <= half.z();
            }
        }
        m_detectors.SetHitting(i, inside);
    }
}

WheelStepEvents WheelSimulation::Step() {
    WheelStepEvents events;
    m_steps = (m_steps + 1) % kWheelPeriodSteps;
    PlaceMovingParts(false);
    if (!m_ballFree) {
        // A parked ball waits on the track; nothing else needs the physics.
        return events;
    }
    UpdateDetectorBounds();
    m_physics->world.stepSimulation(kStepSeconds, 0, kStepSeconds);
    UpdateDetectors();
    const PocketDetectors::StepReport report = m_detectors.Step(m_inPlay);
    if (!m_inPlay) {
        return events;
    }
    ++m_stepsSinceLaunch;
    events.ballHoleDetector = report.soundDetector;
    if (const auto decision = DecideSpin(report, m_stepsSinceLaunch, m_detectors.Timing(), PocketUnderBall())) {
        events.result = decision->number;
        events.decidedByTimeLimit = decision->byTimeLimit;
    }
    if (events.result.has_value()) {
        m_inPlay = false;
    }
    return events;
}

WheelPoint WheelSimulation::BallPosition() const {
    const btVector3 origin = m_physics->ball->getWorldTransform().getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

float WheelSimulation::BallSlideSpeed() const {
    if (!m_ballFree) {
        return 0.0F;
    }
    const btRigidBody& ball = *m_physics->ball;
    const btRigidBody& rotor = *m_physics->rotor;
    const btVector3 at = ball.getWorldTransform().getOrigin();
    const float radius = std::sqrt(at.x() * at.x() + at.z() * at.z());
    btVector3 surface(0.0F, 0.0F, 0.0F);
    if (radius <= wheel::ROTOR_RADIUS) {
        surface = rotor.getVelocityInLocalPoint(at - rotor.getWorldTransform().getOrigin());
    }
    return (ball.getLinearVelocity() - surface).length();
}

int WheelSimulation::PocketUnderBall() const {
    const WheelPoint at = BallPosition();
    const double world = static_cast<double>(std::atan2(-at.z, at.x)) * 180.0 / std::numbers::pi;
    return PocketAtAngle(world - RotorAngleDegrees());
}

} // namespace casino::roulette
