/*
 * Runs a Box2D world behind handles, in canvas units and degrees, while Box2D works in metres and
 * radians. Advance drops bodies whose object is gone, notes each pose and steps the world;
 * PlaceObjects then draws the objects between the noted and the new pose. During the step Box2D
 * reports contacts to Impl, which reduces them to one begin and one end per pair of bodies and
 * queues them until Deliver hands them to the listeners. The listeners thus run outside the step,
 * during which Box2D forbids creating or destroying bodies.
 */
#include "platform/engine/physics_2d.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include <box2d/box2d.h>

#include "platform/engine/game_object.h"

namespace casino {

namespace {

constexpr float kMetresPerUnit = 1.0F / kUnitsPerMetre;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0F;
// Solver passes in each step: more of them make stacks and joints stiffer and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToMetres(Vec2 v) { return {v.x * kMetresPerUnit, v.y * kMetresPerUnit}; }
Vec2 ToUnits(const b2Vec2& v) { return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre}; }

// Dynamic leaves the switch and shares the final return, so every path gives a body type.
b2BodyType ToBox2D(BodyType type) {
    switch (type) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

} // namespace

struct PhysicsWorld2D::Impl final : b2ContactListener {
    struct Slot {
        b2Body* body = nullptr;
        ObjectHandle object;
        // The pose at the step before, for drawing between the steps.
        b2Vec2 previousPosition{0.0F, 0.0F};
        float previousAngle = 0.0F;
    };
    // Box2D reports each touching pair of shapes; the listeners hear of pairs of bodies,
    // so the world counts the touching shape pairs of every body pair.
    struct Touch {
        BodyHandle a;
        BodyHandle b;
        bool sensor = false;
        int shapes = 0;
    };

    // Box2D keeps the raw pointer to this listener, so an Impl must stay at one address; the
    // unique_ptr in the outer class sees to that.
    explicit Impl(Vec2 gravity) : world(ToMetres(gravity)) {
        world.SetContactListener(this);
        events.reserve(64);
        delivering.reserve(64);
        touches.reserve(64);
    }

    // A Box2D body carries only its slot index, so the generation comes from the side table. Both
    // must be in place before the first step that can report a contact of the body.
    BodyHandle HandleOf(b2Fixture* fixture) const {
        const auto index = static_cast<std::uint32_t>(fixture->GetBody()->GetUserData().pointer);
        return BodyHandle{index, generations[index]};
    }

    // Adds +1 or -1 to the number of touching shapes of a body pair and queues an event only when
    // it leaves or reaches zero. A body resting on the floor with two shapes counts 1, 2, 1, 0:
    // Begin at the first change, End at the last, nothing in between.
    void Touching(b2Contact* contact, int change) {
        if (quiet) {
            return;
        }
        b2Fixture* first = contact->GetFixtureA();
        b2Fixture* second = contact->GetFixtureB();
        // A sensor comes first in the event.
        if (second->IsSensor() && !first->IsSensor()) {
            std::swap(first, second);
        }
        const bool sensor = first->IsSensor() || second->IsSensor();
        const BodyHandle a = HandleOf(first);
        const BodyHandle b = HandleOf(second);
        // Solid pairs match in either order, as Box2D may name the two fixtures either way round.
        // Sensor pairs keep their order, since the sensor's body is the first one, and are counted
        // apart from solid touches of the same bodies.
        auto found = std::find_if(touches.begin(), touches.end(), [&](const Touch& touch) {
            return touch.sensor == sensor && ((touch.a == a && touch.b == b) || (!sensor && touch.a == b && touch.b == a));
        });
        if (found == touches.end()) {
            // An end for a pair that is not being counted has no begin to match and is dropped.
            if (change < 0) {
                return;
            }
            // Starts at 0 so that the change below is seen as the first touch. Growing the vector
            // may move it, hence the fresh iterator.
            touches.push_back(Touch{a, b, sensor, 0});
            found = touches.end() - 1;
        }
        const int before = found->shapes;
        found->shapes += change;
        if (before == 0 && found->shapes > 0) {
            // The bodies are taken from the stored touch, not from this contact, so Begin and End
            // name them in the same order.
            events.push_back(ContactEvent{ContactPhase::Begin, found->a, found->b, {}, {}, sensor});
        } else if (before > 0 && found->shapes <= 0) {
            events.push_back(ContactEvent{ContactPhase::End, found->a, found->b, {}, {}, sensor});
            *found = touches.back();
            // The order of the touches does not matter, so the last one has filled the gap and
            // nothing needs shifting.
            touches.pop_back();
        }
    }

    void BeginContact(b2Contact* contact) override { Touching(contact, +1); }
    void EndContact(b2Contact* contact) override { Touching(contact, -1); }

    // Forgets the touches of a body that is going away: it leaves no end event behind.
    void ForgetTouches(BodyHandle body) {
        touches.erase(std::remove_if(touches.begin(), touches.end(),
                                     [&](const Touch& touch) { return touch.a == body || touch.b == body; }),
                      touches.end());
    }

    b2World world;
    physics_detail::SlotPool<Slot> bodies;
    // The generation of each slot, indexed by the index kept in a Box2D body's user data.
    std::vector<std::uint32_t> generations;
    std::vector<Touch> touches;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    physics_detail::ContactListeners listeners;
    // True while the world itself destroys a body, whose contacts end without an event.
    bool quiet = false;
};

PhysicsWorld2D::PhysicsWorld2D(Vec2 gravity) : m_impl(std::make_unique<Impl>(gravity)) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Box2D ends every contact while it tears its world down; nobody is to hear of it.
    m_impl->quiet = true;
}

BodyHandle PhysicsWorld2D::CreateBody(const Body2D& body, const Shape2D& shape) {
    b2BodyDef def;
    def.type = ToBox2D(body.type);
    def.position = ToMetres(body.position);
    def.angle = body.angleDegrees * kRadiansPerDegree;
    def.linearVelocity = ToMetres(body.velocity);
    def.angularVelocity = body.angularVelocityDegrees * kRadiansPerDegree;
    def.linearDamping = body.linearDamping;
    def.angularDamping = body.angularDamping;
    def.gravityScale = body.gravityScale;
    def.fixedRotation = body.fixedRotation;
    def.bullet = body.fastMoving;
    b2Body* created = m_impl->world.CreateBody(&def);
    // The previous pose starts out as the initial one, so a body drawn before its first step
    // appears in place and does not glide in from the origin.
    const BodyHandle handle = m_impl->bodies.Add(Impl::Slot{created, body.object, def.position, def.angle});
    // Slots are reused, so the table grows only for an index not seen before; otherwise the entry
    // of the former body is overwritten.
    if (m_impl->generations.size() <= handle.index) {
        m_impl->generations.resize(handle.index + 1);
    }
    m_impl->generations[handle.index] = handle.generation;
    created->GetUserData().pointer = handle.index;
    // Comes after the slot is filled, because AddShape finds the body through its handle.
    AddShape(handle, shape);
    return handle;
}

// May be called again to build a body from several shapes. Returns false, changing nothing, when
// the body is gone.
bool PhysicsWorld2D::AddShape(BodyHandle body, const Shape2D& shape) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot == nullptr) {
        return false;
    }
    // Declared outside the switch because def.shape points at one of them until CreateFixture,
    // which makes its own copy.
    b2CircleShape circle;
    b2PolygonShape box;
    b2EdgeShape edge;
    b2FixtureDef def;
    switch (shape.kind) {
    case Shape2D::Kind::Circle:
        circle.m_radius = shape.radius * kMetresPerUnit;
        circle.m_p = ToMetres(shape.offset);
        def.shape = &circle;
        break;
    case Shape2D::Kind::Box:
        // SetAsBox wants half the width and height: a box 80 units wide is passed as 40 units, in
        // metres.
        box.SetAsBox(shape.size.x * 0.5F * kMetresPerUnit, shape.size.y * 0.5F * kMetresPerUnit, ToMetres(shape.offset),
                     shape.angleDegrees * kRadiansPerDegree);
        def.shape = &box;
        break;
    case Shape2D::Kind::Segment:
        edge.SetTwoSided(ToMetres(shape.from), ToMetres(shape.to));
        def.shape = &edge;
        break;
    }
    def.density = shape.density;
    def.friction = shape.friction;
    def.restitution = shape.restitution;
    def.isSensor = shape.sensor;
    slot->body->CreateFixture(&def);
    return true;
}

void PhysicsWorld2D::DestroyBody(BodyHandle body) {
    Impl::Slot* slot = m_impl->bodies.Resolve(body);
    if (slot == nullptr) {
        return;
    }
    // Box2D ends the body's contacts inside DestroyBody and would report each of them here.
    m_impl->quiet = true;
    m_impl->world.DestroyBody(slot->body);
    m_impl->quiet = false;
    // The silenced ends never lowered the counts, so the touches are removed by hand. Otherwise a
    // partner's entries would stay behind for a body that no longer exists.
    m_impl->ForgetTouches(body);
    m_impl->bodies.Remove(body);
}

// The getters below answer zero for a body that is gone, just as for one at rest at the origin;
// this is the way to tell them apart.
bool PhysicsWorld2D::IsAlive(BodyHandle body) const { return m_impl->bodies.Resolve(body) != nullptr; }

Vec2 PhysicsWorld2D::Position(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? ToUnits(slot->body->GetPosition()) : Vec2{};
}

// Box2D does not wrap angles, so a body that has turned twice reads 720, not 0.
float PhysicsWorld2D::AngleDegrees(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? slot->body->GetAngle() / kRadiansPerDegree : 0.0F;
}

Vec2 PhysicsWorld2D::Velocity(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? ToUnits(slot->body->GetLinearVelocity()) : Vec2{};
}

float PhysicsWorld2D::AngularVelocityDegrees(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? slot->body->GetAngularVelocity() / kRadiansPerDegree : 0.0F;
}

ObjectHandle PhysicsWorld2D::DrivenObject(BodyHandle body) const {
    const Impl::Slot* slot = m_impl->bodies.Resolve(body);
    return slot != nullptr ? slot->object : ObjectHandle{};
}

void PhysicsWorld2D::SetTransform(BodyHandle body, Vec2 position, float angleDegrees) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        slot->body->SetTransform(ToMetres(position), angleDegrees * kRadiansPerDegree);
        // Moving a body does not wake it in Box2D, and a sleeping one would hang in its new place
        // without falling.
        slot->body->SetAwake(true);
        // A body put somewhere is drawn there, not on its way there.
        slot->previousPosition = slot->body->GetPosition();
        slot->previousAngle = slot->body->GetAngle();
    }
}

void PhysicsWorld2D::SetVelocity(BodyHandle body, Vec2 velocity) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        slot->body->SetLinearVelocity(ToMetres(velocity));
    }
}

void PhysicsWorld2D::SetAngularVelocityDegrees(BodyHandle body, float degreesPerSecond) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        slot->body->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
    }
}

// Box2D adds forces up and clears them after the step, so a steady push has to be applied before
// every Advance. The true wakes a sleeping body.
void PhysicsWorld2D::ApplyForce(BodyHandle body, Vec2 force) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        slot->body->ApplyForceToCenter(ToMetres(force), true);
    }
}

// Changes the velocity at once, by impulse over mass: 200 on a body of mass 2 adds 100 units a
// second.
void PhysicsWorld2D::ApplyImpulse(BodyHandle body, Vec2 impulse) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        slot->body->ApplyLinearImpulseToCenter(ToMetres(impulse), true);
    }
}

void PhysicsWorld2D::SetEnabled(BodyHandle body, bool enabled) {
    if (Impl::Slot* slot = m_impl->bodies.Resolve(body)) {
        // Disabling ends the body's contacts; like a destroyed body it leaves no end
        // event, and enabling it again lets them begin afresh.
        m_impl->quiet = true;
        slot->body->SetEnabled(enabled);
        m_impl->quiet = false;
        if (!enabled) {
            m_impl->ForgetTouches(body);
        }
    }
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) { m_impl->world.SetGravity(ToMetres(gravity)); }

std::uint64_t PhysicsWorld2D::AddContactListener(ObjectHandle owner, ContactListener listener) {
    return m_impl->listeners.Add(owner, std::move(listener));
}

void PhysicsWorld2D::RemoveContactListener(std::uint64_t id) { m_impl->listeners.Remove(id); }

void PhysicsWorld2D::Advance(float seconds) {
    Impl& impl = *m_impl;
    // A body goes with the object it drives.
    impl.bodies.ForEach([&](BodyHandle handle, Impl::Slot& slot) {
        // Bodies made without an object have a null handle and stay until DestroyBody is called.
        if (!slot.object.IsNull() && !slot.object.IsAlive()) {
            DestroyBody(handle);
            // The slot has just been given up, so its pose must not be touched any more.
            return;
        }
        // Has to be noted before Step overwrites it; PlaceObjects starts from this pose.
        slot.previousPosition = slot.body->GetPosition();
        slot.previousAngle = slot.body->GetAngle();
    });
    impl.world.Step(seconds, kVelocityIterations, kPositionIterations);
}

// A fraction of 0 gives the pose before the last step, 1 the pose after it: from x = 2 m to 3 m,
// 0.25 draws the object at 2.25 m, turned into units.
void PhysicsWorld2D::PlaceObjects(float fraction) {
    m_impl->bodies.ForEach([fraction](BodyHandle, Impl::Slot& slot) {
        GameObject* object = slot.object.Get();
        if (object == nullptr) {
            return;
        }
        const b2Vec2 now = slot.body->GetPosition();
        const b2Vec2 before = slot.previousPosition;
        object->SetWorldPosition(ToUnits({Lerp(before.x, now.x, fraction), Lerp(before.y, now.y, fraction)}));
        const Vec3 rotation = object->LocalRotation();
        // Plain interpolation is enough, since the angle does not jump back after a full turn.
        const float angle = Lerp(slot.previousAngle, slot.body->GetAngle(), fraction);
        object->SetLocalRotation({rotation.x, rotation.y, angle / kRadiansPerDegree});
    });
}

// Passes on what the steps have queued since the last call. The world goes along, so listeners can
// look up the bodies named in an event.
void PhysicsWorld2D::Deliver() { m_impl->listeners.DeliverQueued(m_impl->events, m_impl->delivering, *this); }

} // namespace casino
