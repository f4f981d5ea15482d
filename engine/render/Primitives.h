#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// Appends triangle a, b, c of `mesh`'s vertices to `tris`, turned so that it faces `outward` (see Mesh:
/// front faces run clockwise). A triangle without area (the pole rows of a sphere) is left out.
void AddFacing(const Mesh& mesh, std::vector<uint32_t>& tris, uint32_t a, uint32_t b, uint32_t c,
               const glm::vec3& outward);

/// The usual built-in shapes, centred on the origin, with normals, UVs and bounds. Sizes follow the
/// common engine primitives so scene data sized for them fits: cube 1 x 1 x 1; sphere diameter 1;
/// cylinder diameter 1 and height 2 (along y); plane 10 x 10 in x-z facing +y; quad 1 x 1 in x-y facing -z.
class Primitives
{
public:
    Primitives() = delete;
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int longitudeSegments = 24, int latitudeSegments = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Plane(int divisions = 10);
    static std::shared_ptr<Mesh> Quad();
};

} // namespace engine
