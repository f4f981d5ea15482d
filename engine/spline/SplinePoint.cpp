/*
 * Holds the editing rules for a control point and its two Bezier handles. Moving the point carries
 * both handles along; setting one handle stores it first and then has Opposite place the other
 * around the point according to the type.
 */
#include "engine/spline/SplinePoint.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// The handle opposite `moved` about `centre`, as the point type asks.
glm::vec3 Opposite(SplinePointType type, const glm::vec3& centre, const glm::vec3& moved,
                   const glm::vec3& other)
{
    switch (type)
    {
    case SplinePointType::SmoothMirrored:
        return centre - (moved - centre);
    case SplinePointType::SmoothFree:
    {
        const glm::vec3 offset = moved - centre;
        const float movedLength = glm::length(offset);
        if (movedLength <= 0.0f)
            return other; // no direction to mirror: leave the other handle alone
        // Reverses the moved handle's direction and rescales it to the other's length: with the
        // centre at 0, a handle moved to x = 2 and the other 3 away, the other lands at x = -3.
        return centre - offset * (glm::length(other - centre) / movedLength);
    }
    case SplinePointType::Broken:
        break;
    }
    return other;
}

} // namespace

SplinePoint SplinePoint::At(const glm::vec3& position)
{
    SplinePoint p;
    p.position = position;
    p.tangent = position;
    p.tangent2 = position;
    p.normal = {0.0f, 1.0f, 0.0f};
    p.size = 1.0f;
    p.color = Color::White();
    return p;
}

void SplinePoint::SetPosition(const glm::vec3& newPosition)
{
    const glm::vec3 delta = newPosition - position;
    position = newPosition;
    tangent += delta;
    tangent2 += delta;
}

void SplinePoint::SetTangentPosition(const glm::vec3& handle)
{
    tangent = handle;
    tangent2 = Opposite(type, position, tangent, tangent2);
}

void SplinePoint::SetTangent2Position(const glm::vec3& handle)
{
    tangent2 = handle;
    tangent = Opposite(type, position, tangent2, tangent);
}

} // namespace engine
