#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/math.h"
#include "platform/engine/physics_types.h"
#include "platform/engine/stepped_world.h"

namespace casino {

// A rotation of the 3D world (a unit quaternion).
struct Quat {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 1.0F;

    // A turn of `degrees` about `axis` (any length but zero), right-handed.
    static Quat AxisAngle(Vec3 axis, float degrees);
    // First `second`, then `first`.
    friend Quat operator*(const Quat& first, const Quat& second);
    Vec3 Rotate(Vec3 v) const;
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// A shape of the world, shared by any number of its bodies. Shapes live as long as the
// world; -1 names none.
using ShapeId = int;
inline constexpr ShapeId kNoShape = -1;

// A part of a compound shape, placed relative to the compound's origin.
struct CompoundPart {
    ShapeId shape = kNoShape;
    Vec3 position;
    Quat rotation;
};

struct Body3D {
    BodyType type = BodyType::Dynamic;
    // Canvas units: x right, y up, z towards the viewer of a top-down view's bottom edge.
    Vec3 position;
    Quat rotation;
    // Kilograms; only dynamic bodies use it.
    float mass = 1.0F;
    float friction = 0.5F;
    float restitution = 0.0F;
    // Slows a ball rolling on a surface.
    float rollingFriction = 0.0F;
    float linearDamping = 0.0F;
    float angularDamping = 0.0F;
    // Sweeps a small fast body along its path every step, so that it cannot pass through
    // a wall thinner than the distance it moves in one step.
    bool continuous = false;
    // A body at rest goes to sleep until something touches it, unless this is set.
    bool neverSleeps = false;
    // The object that the world's view places in every frame (see SetView). The body is
    // destroyed with it, and contact events name it.
    ObjectHandle object;
};

// A trigger (a ghost): it feels what enters and leaves it and pushes nothing. A trigger
// with a rider keeps its pose relative to the rider's, moving with it every step.
struct Trigger3D {
    Vec3 position;
    Quat rotation;
    BodyHandle rider;
    ObjectHandle object;
};

// How the 3D world shows on the flat canvas: seen from above (tilt 0) or from above and
// in front, tilted by `tiltDegrees` towards the viewer. No perspective: the view is
// orthographic. `origin` is where the world's origin shows on the canvas and `scale`
// converts world canvas units to drawn ones.
struct View3D {
    float tiltDegrees = 0.0F;
    Vec2 origin;
    float scale = 1.0F;
    // Gives each placed object a depth (its z) by its distance from the viewer, so that
    // among siblings the nearer is drawn on top.
    bool sortByDepth = true;
};

// Where a pose of the 3D world shows: a canvas point, a depth (larger is farther) and
// the turn of the body's x axis on the canvas, counter-clockwise in degrees.
struct ProjectedPose {
    Vec2 position;
    float depth = 0.0F;
    float rotationDegrees = 0.0F;
};
ProjectedPose Project(const View3D& view, Vec3 position, const Quat& rotation);

// A Bullet world as a component, wrapped the same way as the 2D world: it steps at every
// fixed step of the engine, moves its kinematic bodies and riding triggers first, places
// the objects of its bodies by its view after, then delivers the step's contacts and
// trigger events to its listeners. No game code runs inside a step, so every call below
// is safe from a listener.
//
// A world also runs without an engine (a tool, a test): construct it on its own, call
// Step, and listen with a null owner.
//
// Canvas units (kUnitsPerMetre to the metre) and degrees throughout. A call with a stale
// handle does nothing and a getter returns zero (the identity for a rotation).
class PhysicsWorld3D : public SteppedWorld {
public:
    // Gravity in canvas units per second squared; the default is the earth's, down y.
    explicit PhysicsWorld3D(Vec3 gravity = {0.0F, -9.81F * kUnitsPerMetre, 0.0F});
    ~PhysicsWorld3D() override;

    ShapeId CreateSphere(float radius);
    // Full sizes along x, y and z.
    ShapeId CreateBox(Vec3 size);
    // About the y axis.
    ShapeId CreateCylinder(float radius, float height);
    // A triangle mesh (three indices a triangle) for static bodies only: a bowl.
    ShapeId CreateMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);
    // A shape made of others, for any kind of body: a rotor with its pockets and frets.
    ShapeId CreateCompound(std::span<const CompoundPart> parts);

    // A null handle for an unknown shape, or a mesh on a body that is not static.
    BodyHandle CreateBody(const Body3D& body, ShapeId shape);
    BodyHandle CreateTrigger(const Trigger3D& trigger, ShapeId shape);
    // Destroys a body or a trigger.
    void DestroyBody(BodyHandle body);
    bool IsAlive(BodyHandle body) const;

    Vec3 Position(BodyHandle body) const;
    Quat Rotation(BodyHandle body) const;
    Vec3 Velocity(BodyHandle body) const;
    // Degrees per second about each axis.
    Vec3 AngularVelocityDegrees(BodyHandle body) const;
    ObjectHandle DrivenObject(BodyHandle body) const;

    // Moves a body (or a rider-less trigger) at once, without a sweep; a kinematic body
    // jumps there without dragging what touches it.
    void SetTransform(BodyHandle body, Vec3 position, const Quat& rotation);
    void SetVelocity(BodyHandle body, Vec3 velocity);
    void SetAngularVelocityDegrees(BodyHandle body, Vec3 degreesPerSecond);
    // In kilogram canvas units per second squared, and per second for an impulse; a
    // torque in kilogram canvas units squared per second squared.
    void ApplyForce(BodyHandle body, Vec3 force);
    void ApplyImpulse(BodyHandle body, Vec3 impulse);
    void ApplyTorque(BodyHandle body, Vec3 torque);
    // A kinematic body moves and turns by this much per second, every step, carrying what
    // rests on it (a wheel's rotor). Angular velocity in degrees per second.
    void SetKinematicMotion(BodyHandle body, Vec3 velocity, Vec3 angularVelocityDegrees);
    void SetGravity(Vec3 gravity);

    // The view by which the objects of the bodies are placed.
    void SetView(const View3D& view) { m_view = view; }
    const View3D& View() const { return m_view; }

    // Calls `listener` after every step with each contact or trigger event of the step,
    // while `owner` lives (a null owner: while the world lives). Returns an id for
    // RemoveContactListener.
    std::uint64_t AddContactListener(ObjectHandle owner, ContactListener listener);
    void RemoveContactListener(std::uint64_t id);

private:
    void Advance(float seconds) override;
    void PlaceObjects(float fraction) override;
    void Deliver() override;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    View3D m_view;
};

} // namespace casino
