#pragma once

// A smooth surface of revolution for the physics library. A faceted mesh of the bowl
// brakes and kicks a small fast ball at every fold between facets, so instead the shape
// offers, for each query, the exact tangent planes of the true surface under the query's
// middle: the ball meets a surface as smooth as the turned wood of a real wheel.

#include <span>

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "roulette/wheel/wheel_geometry.h"

namespace casino::roulette {

class RevolutionShape final : public btConcaveShape {
public:
    // `profile` runs along the surface; it must outlive the shape.
    explicit RevolutionShape(std::span<const ProfilePoint> profile);

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    const char* getName() const override { return "RevolutionShape"; }
    void setLocalScaling(const btVector3& scaling) override { m_scaling = scaling; }
    const btVector3& getLocalScaling() const override { return m_scaling; }

private:
    std::span<const ProfilePoint> m_profile;
    btVector3 m_localMin;
    btVector3 m_localMax;
    btVector3 m_scaling{1.0F, 1.0F, 1.0F};
};

} // namespace casino::roulette
