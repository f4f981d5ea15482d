/*
 * Turns a collider description and a scale into a Bullet shape with the scale baked into its
 * dimensions or points. Build strips the signs from the scale and picks a helper by kind. It
 * returns null when no shape can be made, as for a zero radius or an empty mesh, so callers have
 * to check. A triangle mesh also hands back its vertex storage, which must outlive the shape.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

constexpr float minimumExtent = 0.0005f; // m: thinner boxes keep this half thickness

std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& s, const glm::vec3& scale)
{
    // Size (2, 0, 1) at scale 1 gives half extents (1, 0.0005, 0.5).
    const glm::vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(minimumExtent));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside a box; a thin box needs a thinner one to keep its corners.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& s, const glm::vec3& scale)
{
    ENGINE_ASSERT(s.direction >= 0 && s.direction <= 2,
                  "CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z)");
    const int axis = s.direction;
    const float along = scale[axis];
    // The cross-section stays round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::abs(s.radius) * across;
    if (radius <= 0.0f)
        return nullptr;
    // Height includes both caps, but Bullet wants the length between their centres: height 2 and
    // radius 0.5 leave 1. Heights below the diameter give a sphere.
    const float cylinder = std::max(0.0f, std::abs(s.height) * along - 2.0f * radius);
    switch (axis)
    {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> MakeHull(const ColliderShape& s, const glm::vec3& scale)
{
    if (!s.vertices || s.vertices->empty())
        return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& v : *s.vertices)
        hull->addPoint(ToBullet(v * scale), false);
    // The points were added without updating the bounds, so one pass does it for all.
    hull->recalcLocalAabb();
    hull->setMargin(ShapeBuilder::hullMargin);
    return hull;
}

std::unique_ptr<btCollisionShape> MakeTriangles(const ColliderShape& s, const glm::vec3& scale,
                                                std::unique_ptr<btTriangleMesh>& storage)
{
    if (!s.vertices || !s.indices || s.indices->size() < 3)
        return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    const std::vector<glm::vec3>& v = *s.vertices;
    const std::vector<uint32_t>& idx = *s.indices;
    // Leftover indices are skipped: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        mesh->addTriangle(ToBullet(v[idx[i]] * scale), ToBullet(v[idx[i + 1]] * scale),
                          ToBullet(v[idx[i + 2]] * scale), false);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setMargin(ShapeBuilder::hullMargin);
    // The shape keeps a raw pointer to the mesh, and moving the owner leaves that address valid.
    storage = std::move(mesh);
    return shape;
}

} // namespace

std::unique_ptr<btCollisionShape> ShapeBuilder::Build(const ColliderShape& shape, const glm::vec3& scale,
                                                      std::unique_ptr<btTriangleMesh>* triangles)
{
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind)
    {
    case ShapeKind::Box:
        return MakeBox(shape, s);
    case ShapeKind::Sphere:
    {
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
        // 1.5.
        const float radius = std::abs(shape.radius) * std::max({s.x, s.y, s.z});
        if (radius <= 0.0f)
            return nullptr;
        return std::make_unique<btSphereShape>(radius);
    }
    case ShapeKind::Capsule:
        return MakeCapsule(shape, s);
    case ShapeKind::Mesh:
        if (shape.convex)
            return MakeHull(shape, s);
        if (!triangles)
            return nullptr;
        return MakeTriangles(shape, s, *triangles);
    }
    return nullptr;
}

} // namespace engine
