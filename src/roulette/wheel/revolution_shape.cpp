#include "roulette/wheel/revolution_shape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

namespace casino::roulette {

namespace {

// Half the side of the square tangent patch offered under a query.
constexpr float kPatchHalf = 1.5F;
// Segments farther than this beyond the query's half size cannot touch it.
constexpr float kReach = 0.5F;

} // namespace

RevolutionShape::RevolutionShape(const std::span<const ProfilePoint> profile) : m_profile(profile) {
    // The library dispatches by shape type; this one is a concave shape that no part of
    // the library treats specially, so every query goes through processAllTriangles.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    float radius = 0.0F;
    float low = profile.front().height;
    float high = low;
    for (const ProfilePoint& point : profile) {
        radius = std::max(radius, point.radius);
        low = std::min(low, point.height);
        high = std::max(high, point.height);
    }
    m_localMin = btVector3(-radius - kPatchHalf, low - kPatchHalf, -radius - kPatchHalf);
    m_localMax = btVector3(radius + kPatchHalf, high + kPatchHalf, radius + kPatchHalf);
}

void RevolutionShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const {
    // Turning about the axis keeps the bounds; only a move shifts them.
    aabbMin = m_localMin + transform.getOrigin();
    aabbMax = m_localMax + transform.getOrigin();
}

void RevolutionShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
    inertia.setValue(0.0F, 0.0F, 0.0F);
}

void RevolutionShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) const {
    const btVector3 centre = (aabbMin + aabbMax) * 0.5F;
    const float reach = (aabbMax - aabbMin).length() * 0.5F + kReach;
    const float radius = std::sqrt(centre.x() * centre.x() + centre.z() * centre.z());
    const btVector3 outwards = radius > 1e-4F ? btVector3(centre.x() / radius, 0.0F, centre.z() / radius)
                                              : btVector3(1.0F, 0.0F, 0.0F);
    const btVector3 along(-outwards.z(), 0.0F, outwards.x());
    for (std::size_t i = 0; i + 1 < m_profile.size(); ++i) {
        // The nearest point of this profile segment in the half plane (radius, height).
        const ProfilePoint a = m_profile[i];
        const ProfilePoint b = m_profile[i + 1];
        const float dr = b.radius - a.radius;
        const float dy = b.height - a.height;
        const float lengthSquared = dr * dr + dy * dy;
        if (lengthSquared <= 0.0F) {
            continue;
        }
        const float t = std::clamp(((radius - a.radius) * dr + (centre.y() - a.height) * dy) / lengthSquared, 0.0F, 1.0F);
        const float nearRadius = a.radius + t * dr;
        const float nearHeight = a.height + t * dy;
        const float offRadius = radius - nearRadius;
        const float offHeight = centre.y() - nearHeight;
        const float distance = std::sqrt(offRadius * offRadius + offHeight * offHeight);
        if (distance > reach) {
            continue;
        }
        // The plane faces the query's middle; at a corner it is the rounded edge's plane.
        btVector3 normal;
        if (distance > 1e-5F) {
            normal = outwards * (offRadius / distance) + btVector3(0.0F, offHeight / distance, 0.0F);
        } else {
            const float length = std::sqrt(lengthSquared);
            normal = outwards * (-dy / length) + btVector3(0.0F, dr / length, 0.0F);
        }
        const btVector3 point = outwards * nearRadius + btVector3(0.0F, nearHeight, 0.0F);
        const btVector3 across = normal.cross(along).normalized();
        btVector3 first[3] = {point - along * kPatchHalf - across * kPatchHalf, point + along * kPatchHalf - across * kPatchHalf,
                              point + along * kPatchHalf + across * kPatchHalf};
        btVector3 second[3] = {first[0], first[2], point - along * kPatchHalf + across * kPatchHalf};
        const int index = static_cast<int>(i) * 2;
        callback->processTriangle(first, 0, index);
        callback->processTriangle(second, 0, index + 1);
    }
}

} // namespace casino::roulette
