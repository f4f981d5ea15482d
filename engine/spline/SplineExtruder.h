#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/spline/RoadProfile.h"

namespace engine {

class Spline;

/// Sweeps a cross-section along a built spline.
class SplineExtruder
{
public:
    /// Appends `count` repetitions of `profile` laid end to end over the spline's whole length, each
    /// repetition with its own UV run, rings at its two ends and at every spline sample inside it.
    /// `offset` shifts the profile (x right, y up, before the point size scales it); `worldToLocal`
    /// takes world positions into the mesh's space. A spline without length adds nothing.
    /// Triangles face outwards (see Mesh); sub-mesh i holds the edges of slot i, and `out` gets at least
    /// two sub-meshes. Normals and UVs are written, colours are not.
    static void Extrude(const Spline& spline, const RoadProfile& profile, int count, const glm::vec2& offset,
                        const glm::mat4& worldToLocal, Mesh& out);
};

} // namespace engine
