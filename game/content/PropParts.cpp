/*
 * Makes the building blocks that props are put together from: unit shapes, materials, merged
 * meshes and the scene objects that carry them. Shapes and outlines are appended to a MeshMerger,
 * which bakes position and colour into its vertices, and Build then yields one mesh with a single
 * submesh. The unit shapes and the painted material are created on first use and handed to every
 * caller, so changing one changes it wherever it is used. Outlines go through Triangulate, which
 * needs their points in counter-clockwise order.
 */
#include "game/content/PropParts.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace content::props {

std::shared_ptr<engine::Mesh> Cube()
{
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Cube();
    return mesh;
}

std::shared_ptr<engine::Mesh> Sphere()
{
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Sphere(12, 8);
    return mesh;
}

// The upper half of Sphere(): a hill standing on the ground shows no more of its ball, and the half under
// the ground would only cost triangles.
std::shared_ptr<engine::Mesh> Dome()
{
    // Carries positions and normals only; MeshMerger::Add takes white where a shape has no
    // colours.
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        const engine::Mesh& ball = *Sphere();
        auto dome = std::make_shared<engine::Mesh>();
        dome->name = "Dome";
        // Maps each index of the ball to its index in the dome; UINT32_MAX marks a vertex that was
        // dropped.
        std::vector<uint32_t> kept(ball.vertices.size(), UINT32_MAX);
        // The small negative limit keeps vertices of the equator that rounding has put just under
        // zero.
        for (size_t i = 0; i < ball.vertices.size(); ++i)
            if (ball.vertices[i].y >= -1e-4f)
            {
                kept[i] = static_cast<uint32_t>(dome->vertices.size());
                dome->vertices.push_back(ball.vertices[i]);
                dome->normals.push_back(ball.normals[i]);
            }
        std::vector<uint32_t> tris;
        // A triangle stays only if all three corners were kept, so one that reaches below the
        // equator goes as a whole.
        for (const std::vector<uint32_t>& sub : ball.subMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3)
                if (kept[sub[i]] != UINT32_MAX && kept[sub[i + 1]] != UINT32_MAX && kept[sub[i + 2]] != UINT32_MAX)
                    tris.insert(tris.end(), {kept[sub[i]], kept[sub[i + 1]], kept[sub[i + 2]]});
        dome->subMeshes.push_back(std::move(tris));
        return dome;
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> Cylinder()
{
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Cylinder(12);
    return mesh;
}

// A new material on each call, so the caller may change it freely, unlike Painted().
std::shared_ptr<engine::Material> Flat(const std::string& name, engine::Color color)
{
    return std::make_shared<engine::Material>(name, color);
}

std::shared_ptr<engine::Material> Painted()
{
    static const std::shared_ptr<engine::Material> material =
        std::make_shared<engine::Material>("Painted", engine::Color::White());
    return material;
}

// The four arrays grow together, so the returned index is valid in each of them.
uint32_t MeshMerger::Vertex(const glm::vec3& p, const glm::vec3& n, engine::Color color)
{
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back({0.0f, 0.0f});
    mesh.colors.push_back(color);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// The outward direction settles which way the triangle faces: AddSlab passes the same corner order
// for both caps, with opposite normals.
void MeshMerger::Tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward)
{
    engine::AddFacing(mesh, tris, a, b, c, outward);
}

void MeshMerger::Add(const engine::Mesh& shape, const glm::mat4& place, engine::Color color)
{
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    // With a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    // A scale of 0 on an axis has no inverse.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(place));
    // A mirroring transform reverses the winding, so the last two corners are swapped below to
    // keep the faces pointing outwards.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
    // Read before any vertex is added, as the shape's own indices start at 0: with 24 vertices
    // already held, index 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < shape.vertices.size(); ++i)
    {
        const glm::vec3 n = i < shape.normals.size() ? shape.normals[i] : glm::vec3(0, 1, 0);
        // The tint multiplies the shape's own colour, so white leaves an already coloured mesh as
        // it is.
        const engine::Color own = i < shape.colors.size() ? shape.colors[i] : engine::Color::White();
        Vertex(glm::vec3(place * glm::vec4(shape.vertices[i], 1.0f)), glm::normalize(normalMatrix * n),
               {own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a});
    }
    for (const std::vector<uint32_t>& sub : shape.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3)
        {
            if (mirrored)
                tris.insert(tris.end(), {base + sub[i], base + sub[i + 2], base + sub[i + 1]});
            else
                tris.insert(tris.end(), {base + sub[i], base + sub[i + 1], base + sub[i + 2]});
        }
}

namespace {
// Scales first, then turns, then moves, so the size runs along the shape's own axes and the centre
// is not affected by the rotation.
glm::mat4 Place(glm::vec3 centre, glm::vec3 scale, glm::vec3 euler)
{
    return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(engine::Transform::Euler(euler)) *
           glm::scale(glm::mat4(1.0f), scale);
}
} // namespace

void MeshMerger::AddBox(glm::vec3 centre, glm::vec3 size, engine::Color color, glm::vec3 euler)
{
    Add(*Cube(), Place(centre, size, euler), color);
}

void MeshMerger::AddCylinder(glm::vec3 centre, float diameter, float height, engine::Color color,
                             glm::vec3 euler)
{
    // The height is halved because the unit cylinder is taken to be 2 high and 1 across: a height
    // of 0.02 gives a y scale of 0.01.
    Add(*Cylinder(), Place(centre, {diameter, height * 0.5f, diameter}, euler), color);
}

void MeshMerger::AddBall(glm::vec3 centre, glm::vec3 size, engine::Color color)
{
    Add(*Sphere(), Place(centre, size, glm::vec3(0.0f)), color);
}

// The centre and size are those of the whole ball, so the flat side lies at centre.y.
void MeshMerger::AddDome(glm::vec3 centre, glm::vec3 size, engine::Color color)
{
    Add(*Dome(), Place(centre, size, glm::vec3(0.0f)), color);
}

void MeshMerger::AddCone(glm::vec3 base, float diameter, float height, engine::Color color, int sides)
{
    const float r = diameter * 0.5f;
    const glm::vec3 tip = base + glm::vec3(0.0f, height, 0.0f);
    const float pi = glm::pi<float>();
    for (int j = 0; j < sides; ++j)
    {
        const float a0 = 2.0f * pi * static_cast<float>(j) / static_cast<float>(sides);
        const float a1 = 2.0f * pi * static_cast<float>(j + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0) * r, 0.0f, std::sin(a0) * r);
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1) * r, 0.0f, std::sin(a1) * r);
        // Flat faces: each side its own three corners, as a low-poly model would have.
        const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, tip - p0));
        // Points from the axis to the middle of this side. At angle 0 the cross product leans
        // inwards, so the dot product is negative and the normal is flipped.
        const glm::vec3 mid = (p0 + p1) * 0.5f - base;
        const glm::vec3 outward = glm::dot(n, mid) >= 0.0f ? n : -n;
        const uint32_t a = Vertex(p0, outward, color), b = Vertex(p1, outward, color),
                       c = Vertex(tip, outward, color);
        Tri(a, b, c, outward);
        // The bottom is a fan around the base centre, with its own vertices because its normal
        // differs from the side's.
        const glm::vec3 down(0.0f, -1.0f, 0.0f);
        const uint32_t d = Vertex(base, down, color), e = Vertex(p0, down, color),
                       f = Vertex(p1, down, color);
        Tri(d, e, f, down);
    }
}

void MeshMerger::AddSlab(const std::vector<glm::vec2>& outline, float depth, float z, engine::Color color)
{
    const float front = z - depth * 0.5f, back = z + depth * 0.5f;
    const std::vector<uint32_t> cap = Triangulate(outline);
    for (float side : {front, back})
    {
        const glm::vec3 n(0.0f, 0.0f, side == front ? -1.0f : 1.0f);
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (const glm::vec2& p : outline)
            Vertex({p.x, p.y, side}, n, color);
        for (size_t i = 0; i + 2 < cap.size(); i += 3)
            Tri(first + cap[i], first + cap[i + 1], first + cap[i + 2], n);
    }
    // Each wall gets four vertices of its own, so the edges stay hard; the modulo joins the last
    // point to the first.
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = b - a;
        // Two equal neighbouring points have no direction, and normalising a zero vector would
        // give NaN normals.
        if (glm::length(edge) < 1e-6f)
            continue;
        // For a bottom edge running along (1, 0) this gives (0, -1), away from the shape above it.
        const glm::vec3 n = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f)); // outward of a CCW outline
        const uint32_t p0 = Vertex({a, front}, n, color), p1 = Vertex({b, front}, n, color),
                       p2 = Vertex({b, back}, n, color), p3 = Vertex({a, back}, n, color);
        Tri(p0, p1, p2, n);
        Tri(p0, p2, p3, n);
    }
}

std::shared_ptr<engine::Mesh> MeshMerger::Build(std::string name)
{
    // Works on a copy, so the merger keeps its contents and can be added to and built again.
    auto out = std::make_shared<engine::Mesh>(mesh);
    out->name = std::move(name);
    out->subMeshes.clear();
    out->AddSubMesh(tris);
    out->RecalculateBounds();
    return out;
}

// Ear clipping: cuts off one convex corner at a time until three points remain. The result indexes
// into the outline; a simple outline of 6 points gives 4 triangles, and fewer than 3 points give
// none.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& outline)
{
    std::vector<uint32_t> out;
    std::vector<uint32_t> left;
    for (uint32_t i = 0; i < outline.size(); ++i)
        left.push_back(i);
    // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1.
    const auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < outline.size() * outline.size())
    {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i)
        {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                           ic = left[(i + 1) % left.size()];
            const glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (cross(a, b, c) <= 0.0f)
                continue; // a reflex corner is no ear
            bool inside = false;
            for (uint32_t j : left)
            {
                if (j == ia || j == ib || j == ic)
                    continue;
                const glm::vec2 p = outline[j];
                // Points on the border count as inside, so no ear is cut through a corner that
                // touches it.
                if (cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f)
                {
                    inside = true;
                    break;
                }
            }
            if (inside)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            // Erasing shifts the later entries, so the scan starts again from the first point.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // not a simple counter-clockwise outline: keep what was found
    }
    if (left.size() == 3)
        out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

engine::SceneObject& Part(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          glm::vec3 position, glm::vec3 scale, glm::vec3 euler)
{
    engine::SceneObject& obj = scene.Create(std::move(name), parent);
    obj.transform.localPosition = position;
    obj.transform.localScale = scale;
    obj.transform.SetLocalEulerAngles(euler);
    obj.Add<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return obj;
}

// Has no renderer: it serves as a parent for parts or as a named target for an animation.
engine::SceneObject& Pivot(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                           glm::vec3 position, glm::vec3 euler)
{
    engine::SceneObject& obj = scene.Create(std::move(name), parent);
    obj.transform.localPosition = position;
    obj.transform.SetLocalEulerAngles(euler);
    return obj;
}

// The tag together with a body of its own is what GuardMovingParts looks for when it hands out
// stop volumes. The body is kinematic, so the part is moved through its transform and not by
// forces. Centre and size are in the part's local space.
void MakeHazard(engine::SceneObject& part, glm::vec3 centre, glm::vec3 size)
{
    part.tag = "Obstacle";
    part.Add<engine::RigidBody>(
        engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
    part.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = size, .center = centre});
}

} // namespace content::props
