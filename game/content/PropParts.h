#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

namespace engine {
class Material;
class Scene;
class SceneObject;
} // namespace engine

// Building blocks shared by the item, obstacle, traffic and scenery templates.
namespace content::props {

/// Shapes made once per process, so every copy of a template draws from the same uploaded mesh.
std::shared_ptr<engine::Mesh> Cube();
std::shared_ptr<engine::Mesh> Sphere();   // low-poly ball, diameter 1
std::shared_ptr<engine::Mesh> Cylinder(); // diameter 1, height 2 along y, 12 sides

/// A plain lit material of one colour.
std::shared_ptr<engine::Material> Flat(const std::string& name, engine::Color color);
/// The white lit material that merged meshes share: their vertex colours give the look. Shared by
/// every prop, so whoever wants to tint one object copies it first.
std::shared_ptr<engine::Material> Painted();

/// Gathers shapes, each moved into place and given one colour, into one mesh: one draw call for a
/// whole prop, a whole row of trees or a whole car.
class MeshMerger
{
public:
    /// Any mesh, moved by `place`; its own vertex colours (white if none) are multiplied by `color`.
    void Add(const engine::Mesh& shape, const glm::mat4& place, engine::Color color);
    /// A box by centre and full size, turned by Euler angles (degrees).
    void AddBox(glm::vec3 centre, glm::vec3 size, engine::Color color, glm::vec3 euler = glm::vec3(0.0f));
    /// A cylinder standing on y: centre, diameter and full height.
    void AddCylinder(glm::vec3 centre, float diameter, float height, engine::Color color,
                     glm::vec3 euler = glm::vec3(0.0f));
    /// A cone (sides = 3: a pyramid) with its base centre at `base`.
    void AddCone(glm::vec3 base, float diameter, float height, engine::Color color, int sides = 7);
    void AddBall(glm::vec3 centre, glm::vec3 size, engine::Color color);
    /// The upper half of AddBall's ball, its rim at the centre's height.
    void AddDome(glm::vec3 centre, glm::vec3 size, engine::Color color);
    /// A flat outline (counter-clockwise in x-y, simple, convex or not) made `depth` thick along z,
    /// centred on z = `z`, with hard edges.
    void AddSlab(const std::vector<glm::vec2>& outline, float depth, float z, engine::Color color);

    bool Empty() const { return mesh.vertices.empty(); }
    std::shared_ptr<engine::Mesh> Build(std::string name);

private:
    void Tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward);
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, engine::Color color);

    engine::Mesh mesh;
    std::vector<uint32_t> tris;
};

/// Triangles (three indices each, counter-clockwise) filling a simple polygon; ear clipping.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& outline);

/// A child object drawing `mesh` with `material`, placed by local position, Euler angles and scale.
engine::SceneObject& Part(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                          glm::vec3 euler = glm::vec3(0.0f));
/// An empty child placed by local position and Euler angles.
engine::SceneObject& Pivot(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                           glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f));

/// Makes `part` something a car crashes into: tagged "Obstacle", a kinematic body that follows its
/// animation, and a box (centre and size in the part's own units).
void MakeHazard(engine::SceneObject& part, glm::vec3 centre, glm::vec3 size);

/// Colours of the props: bright, flat, readable at phone size.
namespace palette {
constexpr engine::Color hazard{0.96f, 0.26f, 0.21f};     // the parts that hurt
constexpr engine::Color hazardDark{0.70f, 0.13f, 0.13f}; // their shaded faces and trims
constexpr engine::Color stripe{0.98f, 0.96f, 0.92f};     // warning stripes
constexpr engine::Color metal{0.22f, 0.34f, 0.62f};      // posts and frames
constexpr engine::Color metalDark{0.14f, 0.19f, 0.34f};  // feet and axles
constexpr engine::Color warning{1.0f, 0.80f, 0.10f};     // hubs and caps
constexpr engine::Color tyre{0.13f, 0.13f, 0.15f};
constexpr engine::Color glass{0.55f, 0.80f, 0.95f};
} // namespace palette

} // namespace content::props
