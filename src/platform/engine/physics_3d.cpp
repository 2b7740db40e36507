/*
 * Runs a Bullet rigid-body world in metres and radians behind an interface in canvas units and
 * degrees. Shapes are stored once and referred to by index; bodies and triggers live in pool
 * slots, and each Bullet object carries its handle in its two user indices, so a contact can be
 * traced back to a slot. A step drops bodies whose object has died, records poses, moves kinematic
 * bodies and then riding triggers, simulates, and compares touching pairs with the last step's to
 * queue events. Placement then blends the recorded and current poses and projects them onto the
 * canvas, and delivery hands the queued events to listeners.
 */
#include "platform/engine/physics_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace casino {

namespace {

constexpr float kMetresPerUnit = 1.0F / kUnitsPerMetre;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0F;
// Two bodies touch while a contact point of theirs is closer than this (Bullet keeps
// points a little apart too, up to its contact breaking threshold).
constexpr btScalar kTouchMetres = 0.001F;
// Meshes and compounds keep a thin collision margin: Bullet's default of 4 cm is as wide
// as a small ball.
constexpr btScalar kMarginMetres = 0.002F;

// Only lengths are scaled, kilograms and seconds stay as they are, so the same conversion serves
// positions, velocities, accelerations, forces and impulses.
btVector3 ToMetres(Vec3 v) { return {v.x * kMetresPerUnit, v.y * kMetresPerUnit, v.z * kMetresPerUnit}; }
Vec3 ToUnits(const btVector3& v) { return {v.x() * kUnitsPerMetre, v.y() * kUnitsPerMetre, v.z() * kUnitsPerMetre}; }
btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btVector3 ToRadians(Vec3 degrees) {
    return {degrees.x * kRadiansPerDegree, degrees.y * kRadiansPerDegree, degrees.z * kRadiansPerDegree};
}
Vec3 ToDegrees(const btVector3& radians) {
    return {radians.x() / kRadiansPerDegree, radians.y() / kRadiansPerDegree, radians.z() / kRadiansPerDegree};
}
// btTransform takes the rotation first, the reverse of this function's parameters.
btTransform ToTransform(Vec3 position, const Quat& rotation) { return btTransform(ToBullet(rotation), ToMetres(position)); }

// Bullet empties its list of predictive contacts (the contacts of swept bodies) with
// clear(), which frees the list, so every step with a swept body moving fast would
// allocate it again. This world keeps the list's room and does the rest as Bullet does.
class SweptWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Last step's predictive manifolds must go back to the dispatcher first: it lists them beside
    // the ordinary ones, and CollectEvents reads that list.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        }
        // Resizing to zero drops the entries but keeps the array's capacity for the next step.
        m_predictiveManifolds.resize(0);
        // Taking the address of element 0 is valid only when the array has one, so a world without
        // moving bodies stops here.
        if (m_nonStaticRigidBodies.size() > 0) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
        }
    }
};

// Bullet's solver grows its working lists to the most contacts of any step so far; this
// one starts them with room for a busy small scene, so that a first crowded step later
// in a game does not allocate.
class RoomySolver final : public btSequentialImpulseConstraintSolver {
public:
    // These are starting capacities, not limits; a larger scene still grows the pools. The
    // friction pools have room for two sliding rows and three rolling rows a contact, so 128
    // contacts give 256 and 384 rows.
    RoomySolver() {
        constexpr int kBodies = 64;
        constexpr int kContacts = 128;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContacts * 2);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts * 3);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(kContacts * 2);
    }
};

// Packs a handle into one number that sorts by index, then by generation: index 3 with generation
// 2 gives 0x0000000300000002. The generation keeps two bodies that used the same slot in turn from
// comparing equal.
std::uint64_t Key(BodyHandle handle) { return (std::uint64_t{handle.index} << 32U) | handle.generation; }

} // namespace

// Divides the sine of the half angle by the axis length, so the axis need not be normalised. For
// 90 degrees about (0, 0, 2), the length is 2 and s is 0.7071 / 2, which gives z = 0.7071 and w =
// 0.7071.
Quat Quat::AxisAngle(Vec3 axis, float degrees) {
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // Written as a negation so that a NaN length is caught as well as zero; both give the identity
    // instead of a division that spoils the quaternion.
    if (!(length > 0.0F)) {
        return {};
    }
    const float half = degrees * kRadiansPerDegree * 0.5F;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// The Hamilton product: rotating by the result equals rotating by q and then by p. The result is
// not normalised here, so a long chain of products drifts from unit length unless the caller
// corrects it.
Quat operator*(const Quat& p, const Quat& q) {
    return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
            p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// Holds for a unit quaternion only; another length would scale the vector too. For 90 degrees
// about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and cross(u, t) is (-1, 0, 0),
// so the sum is (0, 1, 0).
Vec3 Quat::Rotate(Vec3 v) const {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vec3 u{x, y, z};
    const auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const Vec3 t = cross(u, v) * 2.0F;
    return v + t * w + cross(u, t);
}

// Splits a point into its parts along the canvas's right, the canvas's up and the viewing
// direction. At tilt 0 with scale 1 and the origin at zero, (10, 5, 20) shows at (10, -20) with
// depth -5: height y only brings it nearer.
ProjectedPose Project(const View3D& view, Vec3 position, const Quat& rotation) {
    const float tilt = view.tiltDegrees * kRadiansPerDegree;
    const float sine = std::sin(tilt);
    const float cosine = std::cos(tilt);
    // The viewer looks along (0, -cos, -sin); the canvas's up is (0, sin, -cos) and its
    // right is x.
    const auto up = [&](Vec3 v) { return v.y * sine - v.z * cosine; };
    // The drawn turn is the direction in which the body's x axis points on the canvas. At tilt 0,
    // a turn of 90 degrees about y takes that axis to (0, 0, -1), which points up the canvas and
    // reads as 90 degrees.
    const Vec3 axis = rotation.Rotate({1.0F, 0.0F, 0.0F});
    ProjectedPose pose;
    pose.position = {view.origin.x + position.x * view.scale, view.origin.y + up(position) * view.scale};
    pose.depth = (-position.y * cosine - position.z * sine) * view.scale;
    const float screenX = axis.x;
    const float screenY = up(axis);
    // An x axis pointing straight along the view has no direction on the canvas, so it reads as
    // zero; atan2 of two zeros could give 180 degrees depending on their signs.
    pose.rotationDegrees = screenX == 0.0F && screenY == 0.0F ? 0.0F : std::atan2(screenY, screenX) / kRadiansPerDegree;
    return pose;
}

// Everything that names a Bullet type stays in here, so users of the header need no Bullet
// headers.
struct PhysicsWorld3D::Impl {
    // One body or trigger. The slot owns the Bullet object while the world holds only a raw
    // pointer to it, so Remove must come before the slot is released.
    struct Slot {
        std::unique_ptr<btCollisionObject> body;
        // Set for kinematic bodies only, and used as the test for them: a null motion means
        // static, dynamic or trigger.
        std::unique_ptr<btDefaultMotionState> motion;
        btRigidBody* rigid = nullptr; // body, when it is not a trigger
        ObjectHandle object;
        // The body that this trigger follows, not something carried by it. It stays set after that
        // body is destroyed; the trigger then rests where it was last put.
        BodyHandle rider;
        btTransform local = btTransform::getIdentity(); // a riding trigger's pose on its rider
        btTransform previous = btTransform::getIdentity(); // the pose at the step before
        btVector3 velocity{0, 0, 0};       // a kinematic body's motion, metres and radians
        btVector3 angularVelocity{0, 0, 0};
        // True only for a kinematic body with a motion other than zero, so MoveKinematics may use
        // rigid and motion without checking them.
        bool moving = false;
    };
    // A touching pair of this step, keyed by both handles; a trigger comes first.
    struct Pair {
        // The keys of first and second, in that order. Sorting and equality use the keys alone, so
        // sensor does not take part.
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        BodyHandle first;
        BodyHandle second;
        bool sensor = false;
        friend bool operator<(const Pair& p, const Pair& q) { return p.a != q.a ? p.a < q.a : p.b < q.b; }
        friend bool operator==(const Pair& p, const Pair& q) { return p.a == q.a && p.b == q.b; }
    };

    explicit Impl(Vec3 gravity)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(ToMetres(gravity));
        // Room set aside up front, so that steps within these counts do not allocate; the lists
        // still grow past them.
        pairs.reserve(256);
        previous.reserve(256);
        events.reserve(64);
        delivering.reserve(64);
    }

    ~Impl() {
        // Bodies leave the world before it goes.
        bodies.ForEach([&](BodyHandle, Slot& slot) { Remove(slot); });
    }

    // Takes the object out of the simulation but does not free it; the caller must release the
    // slot afterwards.
    void Remove(Slot& slot) {
        if (slot.rigid != nullptr) {
            world.removeRigidBody(slot.rigid);
        } else {
            world.removeCollisionObject(slot.body.get());
        }
    }

    // An id is the shape's position in the list. Nothing is taken from the list while the world
    // lives, so ids stay valid and bodies and compounds can keep raw pointers to shapes.
    ShapeId AddShape(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return static_cast<ShapeId>(shapes.size() - 1);
    }
    btCollisionShape* FindShape(ShapeId id) const {
        return id >= 0 && static_cast<std::size_t>(id) < shapes.size() ? shapes[static_cast<std::size_t>(id)].get()
                                                                        : nullptr;
    }
    // Reads back the handle that CreateBody and CreateTrigger store. The casts to int and back
    // keep all 32 bits, so large values survive the round trip.
    static BodyHandle HandleOf(const btCollisionObject* object) {
        return BodyHandle{static_cast<std::uint32_t>(object->getUserIndex()),
                          static_cast<std::uint32_t>(object->getUserIndex2())};
    }

    // Kinematic bodies move by their motion, through their motion states so that Bullet
    // gives them the velocity that carries what touches them; riders follow.
    void MoveKinematics(btScalar seconds) {
        // Kinematic bodies go first, because the second pass places triggers by the poses that
        // this one writes.
        bodies.ForEach([&](BodyHandle, Slot& slot) {
            if (!slot.moving) {
                return;
            }
            btTransform transform = slot.rigid->getWorldTransform();
            transform.setOrigin(transform.getOrigin() + slot.velocity * seconds);
            // The turn for this step: 90 degrees a second over 0.02 seconds is 1.8 degrees. A body
            // that only slides has angle zero and must skip the rotation, since a zero vector
            // cannot be normalised.
            const btScalar angle = slot.angularVelocity.length() * seconds;
            if (angle > 0.0F) {
                // Multiplying the turn on the left makes it go about the world's axes, not the
                // body's own. Normalising the product stops rounding errors from building up over
                // many steps.
                btQuaternion turned = btQuaternion(slot.angularVelocity.normalized(), angle) * transform.getRotation();
                transform.setRotation(turned.normalized());
            }
            // Only the motion state is written. Bullet reads it during the step and takes the
            // velocity from the difference to the earlier pose; writing the body's transform here
            // would not give it that velocity.
            slot.motion->setWorldTransform(transform);
        });
        bodies.ForEach([&](BodyHandle, Slot& slot) {
            if (slot.rider.IsNull()) {
                return;
            }
            if (const Slot* rider = bodies.Resolve(slot.rider)) {
                // A kinematic body's new pose is so far only in its motion state, so its own
                // transform would leave the trigger a step behind. A dynamic body has no motion
                // state, and its trigger gets the pose that the last step left.
                const btTransform& base =
                    rider->motion ? MotionTransform(*rider) : rider->body->getWorldTransform();
                slot.body->setWorldTransform(base * slot.local);
            }
        });
    }
    static btTransform MotionTransform(const Slot& slot) {
        btTransform transform;
        slot.motion->getWorldTransform(transform);
        return transform;
    }

    // Compares this step's touching pairs with the last step's: what is new began, what
    // is gone ended.
    void CollectEvents() {
        // The swap makes the last step's pairs the ones to compare with and reuses the other
        // list's memory for this step.
        previous.swap(pairs);
        pairs.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
                // Overlapping bodies have a negative distance, so deep contact counts as touching
                // too. One close point is enough, and a manifold without points is skipped.
                touching = manifold->getContactPoint(p).getDistance() < kTouchMetres;
            }
            if (!touching) {
                continue;
            }
            const btCollisionObject* first = manifold->getBody0();
            const btCollisionObject* second = manifold->getBody1();
            const bool sensor = !first->hasContactResponse() || !second->hasContactResponse();
            // Bullet may report the two bodies in either order, so the pair is put in a fixed one:
            // the trigger first, otherwise the smaller key. Without this a lasting contact
            // reported as (3, 7) and then as (7, 3) would look like one contact ending and another
            // beginning.
            if (sensor ? first->hasContactResponse() : Key(HandleOf(second)) < Key(HandleOf(first))) {
                std::swap(first, second);
            }
            const BodyHandle a = HandleOf(first);
            const BodyHandle b = HandleOf(second);
            pairs.push_back(Pair{Key(a), Key(b), a, b, sensor});
        }
        // Two bodies can share several manifolds, such as a predictive one beside the ordinary
        // one. Sorting brings equal pairs together, so that unique leaves one of each and a
        // contact begins only once.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        // Both lists are sorted: one merge finds what began and what ended.
        auto now = pairs.begin();
        auto before = previous.begin();
        // With (1, 2) and (3, 4) before and (1, 2) and (5, 6) now, the equal pair passes silently,
        // (3, 4) is smaller than (5, 6) and ends, and (5, 6) is left over and begins.
        while (now != pairs.end() || before != previous.end()) {
            if (before == previous.end() || (now != pairs.end() && *now < *before)) {
                events.push_back(ContactEvent{ContactPhase::Begin, now->first, now->second, {}, {}, now->sensor});
                ++now;
            } else if (now == pairs.end() || *before < *now) {
                // The handles come from the last step's list, so an end can name a body that has
                // been destroyed since.
                events.push_back(ContactEvent{ContactPhase::End, before->first, before->second, {}, {}, before->sensor});
                ++before;
            } else {
                ++now;
                ++before;
            }
        }
    }

    // The order of these members matters. The world refers to the four above it, so they are built
    // before it and destroyed after it; the bodies come after the shapes, so they go before the
    // shapes they use.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    RoomySolver solver;
    SweptWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // The vertices and indices that mesh shapes refer to.
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
    // The inner vectors must not change once their mesh is built, as Bullet keeps pointers to
    // their data. Growing the outer vector is harmless, because moving a vector keeps its buffer
    // in place.
    std::vector<std::vector<btScalar>> meshVertices;
    std::vector<std::vector<int>> meshIndices;
    physics_detail::SlotPool<Slot> bodies;
    std::vector<Pair> pairs;
    std::vector<Pair> previous;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    physics_detail::ContactListeners listeners;
};

PhysicsWorld3D::PhysicsWorld3D(Vec3 gravity) : m_impl(std::make_unique<Impl>(gravity)) {}

PhysicsWorld3D::~PhysicsWorld3D() = default;

ShapeId PhysicsWorld3D::CreateSphere(float radius) {
    return m_impl->AddShape(std::make_unique<btSphereShape>(radius * kMetresPerUnit));
}

// Bullet takes half extents, so a box 2 metres wide is passed as 1.
ShapeId PhysicsWorld3D::CreateBox(Vec3 size) { return m_impl->AddShape(std::make_unique<btBoxShape>(ToMetres(size * 0.5F))); }

ShapeId PhysicsWorld3D::CreateCylinder(float radius, float height) {
    const float r = radius * kMetresPerUnit;
    return m_impl->AddShape(std::make_unique<btCylinderShape>(btVector3(r, height * 0.5F * kMetresPerUnit, r)));
}

ShapeId PhysicsWorld3D::CreateMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    // With 4 vertices the indices may run from 0 to 3. An index past the end would make Bullet
    // read outside the vertex data, so the whole mesh is refused before anything is stored.
    const bool past = std::any_of(indices.begin(), indices.end(), [&](std::uint32_t index) { return index >= vertices.size(); });
    if (indices.size() % 3 != 0 || indices.empty() || past) {
        log::Error("physics: a mesh needs whole triangles of indices within its {} vertices", vertices.size());
        return kNoShape;
    }
    Impl& impl = *m_impl;
    std::vector<btScalar>& points = impl.meshVertices.emplace_back();
    points.reserve(vertices.size() * 3);
    for (const Vec3 vertex : vertices) {
        const btVector3 metres = ToMetres(vertex);
        points.insert(points.end(), {metres.x(), metres.y(), metres.z()});
    }
    std::vector<int>& triangles = impl.meshIndices.emplace_back(indices.begin(), indices.end());
    auto& mesh = impl.meshes.emplace_back(std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), triangles.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), points.data(), static_cast<int>(3 * sizeof(btScalar))));
    // The constructor builds its search tree from the triangles at once, so both arrays must be
    // filled by now. The flag asks for a tree with quantized, smaller boxes.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setMargin(kMarginMetres);
    return impl.AddShape(std::move(shape));
}

// The compound points at its children without owning them, so one shape can be a part of several
// compounds and still be used by itself. On a bad part the half-built compound is dropped and its
// children stay.
ShapeId PhysicsWorld3D::CreateCompound(std::span<const CompoundPart> parts) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const CompoundPart& part : parts) {
        btCollisionShape* child = m_impl->FindShape(part.shape);
        if (child == nullptr) {
            log::Error("physics: a compound part names no shape of this world");
            return kNoShape;
        }
        compound->addChildShape(ToTransform(part.position, part.rotation), child);
    }
    compound->setMargin(kMarginMetres);
    return m_impl->AddShape(std::move(compound));
}

BodyHandle PhysicsWorld3D::CreateBody(const Body3D& body, ShapeId shapeId) {
    btCollisionShape* shape = m_impl->FindShape(shapeId);
    const bool concave = shape != nullptr && shape->isConcave();
    if (shape == nullptr || (concave && body.type != BodyType::Static)) {
        log::Error("physics: a body needs a shape of its world, and a mesh body cannot move");
        return {};
    }
    const bool dynamic = body.type == BodyType::Dynamic;
    // Bullet treats mass zero as immovable, which static and kinematic bodies must be, so a mass
    // given for them is ignored.
    const btScalar mass = dynamic ? body.mass : 0.0F;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        shape->calculateLocalInertia(mass, inertia);
    }
    Impl::Slot slot;
    const btTransform start = ToTransform(body.position, body.rotation);
    // The motion state is how MoveKinematics steers a kinematic body. Other bodies have none, and
    // Bullet takes their pose from the start transform in the construction info.
    if (body.type == BodyType::Kinematic) {
        slot.motion = std::make_unique<btDefaultMotionState>(start);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, slot.motion.get(), shape, inertia);
    info.m_startWorldTransform = start;
    info.m_friction = body.friction;
    info.m_restitution = body.restitution;
    info.m_rollingFriction = body.rollingFriction;
    info.m_linearDamping = body.linearDamping;
    info.m_angularDamping = body.angularDamping;
    auto rigid = std::make_unique<btRigidBody>(info);
    if (body.type == BodyType::Kinematic) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would no longer have its motion state read, so it must stay
        // awake even while it stands still.
        rigid->setActivationState(DISABLE_DEACTIVATION);
    } else if (body.neverSleeps) {
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (body.continuous && dynamic) {
        btVector3 centre;
        btScalar radius = 0.0F;
        shape->getBoundingSphere(centre, radius);
        // Sweep whenever the body moves more than half its size in a step, with a sphere
        // a little inside its own.
        rigid->setCcdMotionThreshold(radius * 0.5F);
        rigid->setCcdSweptSphereRadius(radius * 0.8F);
    }
    slot.rigid = rigid.get();
    slot.object = body.object;
    slot.previous = start;
    slot.body = std::move(rigid);
    // The object stays at its address on the heap when the slot moves into the pool, so this
    // pointer remains good while slot itself is used up.
    btRigidBody* added = slot.rigid;
    const BodyHandle handle = m_impl->bodies.Add(std::move(slot));
    // The handle exists only after Add, and it must be stored before the body can appear in a
    // contact, or HandleOf would return a wrong one.
    added->setUserIndex(static_cast<int>(handle.index));
    added->setUserIndex2(static_cast<int>(handle.generation));
    // Bullet picks the collision group from the body's flags at this moment, so the kinematic flag
    // has to be set already; kinematic bodies then count among the static ones.
    m_impl->world.addRigidBody(added);
    return handle;
}

BodyHandle PhysicsWorld3D::CreateTrigger(const Trigger3D& trigger, ShapeId shapeId) {
    btCollisionShape* shape = m_impl->FindShape(shapeId);
    if (shape == nullptr) {
        log::Error("physics: a trigger needs a shape of its world");
        return {};
    }
    Impl::Slot slot;
    auto ghost = std::make_unique<btCollisionObject>();
    ghost->setCollisionShape(shape);
    ghost->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform pose = ToTransform(trigger.position, trigger.rotation);
    // A live rider makes the given pose relative to it. With a null or stale rider the same pose
    // is taken in the world, and the trigger stands by itself.
    if (const Impl::Slot* rider = m_impl->bodies.Resolve(trigger.rider)) {
        slot.rider = trigger.rider;
        slot.local = pose;
        ghost->setWorldTransform(rider->body->getWorldTransform() * pose);
    } else {
        ghost->setWorldTransform(pose);
    }
    slot.object = trigger.object;
    slot.previous = ghost->getWorldTransform();
    btCollisionObject* added = ghost.get();
    slot.body = std::move(ghost);
    const BodyHandle handle = m_impl->bodies.Add(std::move(slot));
    added->setUserIndex(static_cast<int>(handle.index));
    added->setUserIndex2(static_cast<int>(handle.generation));
    // Triggers feel moving bodies only: not the static and kinematic ones, nor each other.
    const int group = btBroadphaseProxy::SensorTrigger;
    // AllFilter has every bit set, so the exclusive or clears just these two. Kinematic bodies
    // fall under StaticFilter, as addRigidBody puts them there.
    const int mask = btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::SensorTrigger);
    m_impl->world.addCollisionObject(added, group, mask);
    return handle;
}

void PhysicsWorld3D::DestroyBody(BodyHandle body) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot == nullptr) {
        return;
    }
    // The world must let go of the object before the pool frees it, or it would keep a dangling
    // pointer.
    m_impl->Remove(*slot);
    m_impl->bodies.Remove(body);
}

bool PhysicsWorld3D::IsAlive(BodyHandle body) const { return m_impl->bodies.Resolve(body) != nullptr; }

// The pose of the last step, not the blended one that PlaceObjects draws.
Vec3 PhysicsWorld3D::Position(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? ToUnits(slot->body->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld3D::Rotation(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? FromBullet(slot->body->getWorldTransform().getRotation()) : Quat{};
}

Vec3 PhysicsWorld3D::Velocity(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    // A trigger has no rigid body and therefore reads as standing still.
    return slot != nullptr && slot->rigid != nullptr ? ToUnits(slot->rigid->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld3D::AngularVelocityDegrees(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr && slot->rigid != nullptr ? ToDegrees(slot->rigid->getAngularVelocity()) : Vec3{};
}

ObjectHandle PhysicsWorld3D::DrivenObject(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? slot->object : ObjectHandle{};
}

void PhysicsWorld3D::SetTransform(BodyHandle body, Vec3 position, const Quat& rotation) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    // A riding trigger is refused, since the next step would overwrite its pose from its rider.
    if (slot == nullptr || !slot->rider.IsNull()) {
        return;
    }
    const btTransform transform = ToTransform(position, rotation);
    slot->body->setWorldTransform(transform);
    // Bullet measures a kinematic body's velocity from its interpolation pose to its motion state.
    // Setting both to the new place makes the jump count as no motion; a motion state left alone
    // would pull the body back in the next step.
    slot->body->setInterpolationWorldTransform(transform);
    if (slot->motion) {
        slot->motion->setWorldTransform(transform);
    }
    slot->body->activate(true);
    // A body put somewhere is drawn there, not on its way there.
    slot->previous = transform;
}

void PhysicsWorld3D::SetVelocity(BodyHandle body, Vec3 velocity) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot != nullptr && slot->rigid != nullptr) {
        slot->rigid->setLinearVelocity(ToMetres(velocity));
        // A sleeping body is not moved by the simulation, so it is woken for the new velocity to
        // show. Waking does not undo DISABLE_DEACTIVATION.
        slot->rigid->activate(true);
    }
}

void PhysicsWorld3D::SetAngularVelocityDegrees(BodyHandle body, Vec3 degreesPerSecond) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot != nullptr && slot->rigid != nullptr) {
        slot->rigid->setAngularVelocity(ToRadians(degreesPerSecond));
        slot->rigid->activate(true);
    }
}

// Bullet clears forces at the end of a step, so a steady push has to be applied again before each
// one.
void PhysicsWorld3D::ApplyForce(BodyHandle body, Vec3 force) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot != nullptr && slot->rigid != nullptr) {
        slot->rigid->applyCentralForce(ToMetres(force));
        slot->rigid->activate(true);
    }
}

void PhysicsWorld3D::ApplyImpulse(BodyHandle body, Vec3 impulse) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot != nullptr && slot->rigid != nullptr) {
        slot->rigid->applyCentralImpulse(ToMetres(impulse));
        slot->rigid->activate(true);
    }
}

void PhysicsWorld3D::ApplyTorque(BodyHandle body, Vec3 torque) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot != nullptr && slot->rigid != nullptr) {
        // Torque holds length squared, so it is scaled twice: once by ToMetres and once more here.
        slot->rigid->applyTorque(ToMetres(torque) * kMetresPerUnit);
        slot->rigid->activate(true);
    }
}

// The motion lasts until the next call replaces it; zero for both stops the body. Anything that is
// not kinematic has no motion state and is left alone.
void PhysicsWorld3D::SetKinematicMotion(BodyHandle body, Vec3 velocity, Vec3 angularVelocityDegrees) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot == nullptr || !slot->motion) {
        return;
    }
    slot->velocity = ToMetres(velocity);
    slot->angularVelocity = ToRadians(angularVelocityDegrees);
    slot->moving = !slot->velocity.isZero() || !slot->angularVelocity.isZero();
}

void PhysicsWorld3D::SetGravity(Vec3 gravity) { m_impl->world.setGravity(ToMetres(gravity)); }

std::uint64_t PhysicsWorld3D::AddContactListener(ObjectHandle owner, ContactListener listener) {
    return m_impl->listeners.Add(owner, std::move(listener));
}

void PhysicsWorld3D::RemoveContactListener(std::uint64_t id) { m_impl->listeners.Remove(id); }

void PhysicsWorld3D::Advance(float seconds) {
    Impl& impl = *m_impl;
    // Bodies of dead objects leave before the step, so they take no part in it; a body created
    // without an object is kept. The early return matters, because the slot must not be used after
    // DestroyBody.
    impl.bodies.ForEach([&](BodyHandle handle, Impl::Slot& slot) {
        if (!slot.object.IsNull() && !slot.object.IsAlive()) {
            DestroyBody(handle);
            return;
        }
        // Recorded before anything moves, so that PlaceObjects has both ends of this step to blend
        // between.
        slot.previous = slot.body->getWorldTransform();
    });
    impl.MoveKinematics(seconds);
    // One step of exactly this length: the engine's fixed step is the simulation's.
    impl.world.stepSimulation(seconds, 0, seconds);
    impl.CollectEvents();
}

void PhysicsWorld3D::PlaceObjects(float fraction) {
    m_impl->bodies.ForEach([&](BodyHandle, Impl::Slot& slot) {
        GameObject* object = slot.object.Get();
        if (object == nullptr) {
            return;
        }
        const btTransform& now = slot.body->getWorldTransform();
        // Fraction 0 gives the pose before the step and 1 the pose after it: from 10 to 14, a
        // fraction of 0.25 gives 11.
        const btVector3 origin = slot.previous.getOrigin().lerp(now.getOrigin(), fraction);
        const btQuaternion rotation = slot.previous.getRotation().slerp(now.getRotation(), fraction);
        const ProjectedPose pose = Project(m_view, ToUnits(origin), FromBullet(rotation));
        object->SetWorldPosition(pose.position);
        if (m_view.sortByDepth) {
            // Read after SetWorldPosition, so that x and y are the new ones and only z is replaced
            // by the depth.
            const Vec3 local = object->LocalPosition();
            object->SetLocalPosition(Vec3{local.x, local.y, pose.depth});
        }
        // Only the turn about z follows the body; the object's own x and y rotation is kept.
        const Vec3 turned = object->LocalRotation();
        object->SetLocalRotation({turned.x, turned.y, pose.rotationDegrees});
    });
}

void PhysicsWorld3D::Deliver() { m_impl->listeners.DeliverQueued(m_impl->events, m_impl->delivering, *this); }

} // namespace casino
