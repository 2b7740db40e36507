#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/physics_types.h"
#include "platform/engine/stepped_world.h"

namespace casino {

// A shape of a 2D body, in canvas units relative to the body's origin.
struct Shape2D {
    enum class Kind { Circle, Box, Segment };
    Kind kind = Kind::Circle;
    float radius = 0.0F;      // Circle
    Vec2 size;                // Box: full width and height
    Vec2 offset;              // Circle and Box: centre relative to the body
    float angleDegrees = 0.0F; // Box
    Vec2 from;                // Segment ends
    Vec2 to;
    float density = 1.0F;     // kilograms per square metre
    float friction = 0.2F;
    float restitution = 0.0F;
    // A sensor only reports what enters and leaves it; nothing bounces off it.
    bool sensor = false;

    static Shape2D Circle(float radius, Vec2 offset = {}) {
        Shape2D shape;
        shape.kind = Kind::Circle;
        shape.radius = radius;
        shape.offset = offset;
        return shape;
    }
    static Shape2D Box(Vec2 size, Vec2 offset = {}, float angleDegrees = 0.0F) {
        Shape2D shape;
        shape.kind = Kind::Box;
        shape.size = size;
        shape.offset = offset;
        shape.angleDegrees = angleDegrees;
        return shape;
    }
    static Shape2D Segment(Vec2 from, Vec2 to) {
        Shape2D shape;
        shape.kind = Kind::Segment;
        shape.from = from;
        shape.to = to;
        return shape;
    }
    Shape2D& AsSensor() {
        sensor = true;
        return *this;
    }
};

struct Body2D {
    BodyType type = BodyType::Dynamic;
    // Canvas units and degrees, counter-clockwise (the canvas's y points up).
    Vec2 position;
    float angleDegrees = 0.0F;
    Vec2 velocity;
    float angularVelocityDegrees = 0.0F;
    float linearDamping = 0.0F;
    float angularDamping = 0.0F;
    float gravityScale = 1.0F;
    bool fixedRotation = false;
    // Continuous collision for a small fast dynamic body against other dynamic ones.
    bool fastMoving = false;
    // The object whose canvas position and z rotation follow the body (see Smoothing).
    // The body is destroyed with it.
    ObjectHandle object;
};

// A Box2D world as a component: it steps at every fixed step of the engine (50 per
// second by default), then moves the objects its bodies drive, then delivers the step's
// contacts to its listeners. Box2D locks its world during a step, so nothing of the
// game runs inside one: every call below is safe from a listener, including creating
// and destroying bodies.
//
// Positions, sizes and velocities are in canvas units (kUnitsPerMetre to the metre),
// angles in degrees. A call with a stale handle does nothing and a getter returns zero.
class PhysicsWorld2D : public SteppedWorld {
public:
    // Gravity in canvas units per second squared; the default is the earth's.
    explicit PhysicsWorld2D(Vec2 gravity = {0.0F, -9.81F * kUnitsPerMetre});
    ~PhysicsWorld2D() override;

    BodyHandle CreateBody(const Body2D& body, const Shape2D& shape);
    // Adds a further shape to a body; false for a stale handle.
    bool AddShape(BodyHandle body, const Shape2D& shape);
    void DestroyBody(BodyHandle body);
    bool IsAlive(BodyHandle body) const;

    Vec2 Position(BodyHandle body) const;
    float AngleDegrees(BodyHandle body) const;
    Vec2 Velocity(BodyHandle body) const;
    float AngularVelocityDegrees(BodyHandle body) const;
    ObjectHandle DrivenObject(BodyHandle body) const;

    void SetTransform(BodyHandle body, Vec2 position, float angleDegrees);
    void SetVelocity(BodyHandle body, Vec2 velocity);
    void SetAngularVelocityDegrees(BodyHandle body, float degreesPerSecond);
    // A force in canvas-unit newtons (kilogram canvas units per second squared) and an
    // impulse in kilogram canvas units per second, at the body's centre of mass.
    void ApplyForce(BodyHandle body, Vec2 force);
    void ApplyImpulse(BodyHandle body, Vec2 impulse);
    // A disabled body takes no part in the simulation and touches nothing.
    void SetEnabled(BodyHandle body, bool enabled);
    void SetGravity(Vec2 gravity);

    // Calls `listener` after every step with each contact that began or ended in it,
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
};

} // namespace casino
