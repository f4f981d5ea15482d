#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/spline/RoadProfile.h"

namespace engine {

class Spline;

/// Sweeps a cross-section along a built spline: a ring of vertices at every spline sample, quads between
/// neighbouring rings. Two edges of the profile that meet at a shallow bend (a smooth edge) share the
/// vertex there with a blended normal; at a sharp bend each keeps its own, so flat faces stay flat.
/// u runs 0..1 over the edges of each material slot in turn; v is the distance along the spline times
/// `vScale`, so the vertices of a stretch of road stay as they are when the road grows at its end.
/// No ring reaches back behind the one before: on the inside of a bend tighter than the cross-section is
/// wide, a vertex stays where the last ring put it until the bend lets the ring pass (the inner edge
/// pinches), so a road folding round never turns its surface over.
class SplineExtruder
{
public:
    /// How one sweep fills the arrays: `ringVertices` per ring, `quads[slot]` quads of sub-mesh slot
    /// between two rings (six indices each).
    struct Layout
    {
        int ringVertices = 0;
        int quads[2] = {0, 0};
    };

    /// Appends one sweep of `profile` along the whole spline. `offset` shifts the profile (x right, y up,
    /// before the point size scales it); `worldToLocal` takes world positions into the mesh's space. A
    /// spline without length adds nothing and gives rings 0. Triangles face outwards (see Mesh); sub-mesh
    /// i holds the edges of slot i, and `out` gets at least two sub-meshes. Normals and UVs are written,
    /// colours are not. `rings`: how many were laid (the spline's sample count, or 0).
    static Layout Extrude(const Spline& spline, const RoadProfile& profile, const glm::vec2& offset,
                          float vScale, const glm::mat4& worldToLocal, Mesh& out, int& rings);

    /// Lays again the rings from `firstRing` on (at least 1) of a mesh that holds exactly one sweep made
    /// with the same profile, offset, scale and placement, dropping what followed them. The rings before
    /// it must still match the spline's samples.
    static void ExtrudeTail(const Spline& spline, const RoadProfile& profile, const glm::vec2& offset,
                            float vScale, const glm::mat4& worldToLocal, int firstRing, Mesh& out);
};

} // namespace engine
