#pragma once

#include <memory>
#include <vector>

#include "engine/csg/CsgPolygon.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Turns the polygons a boolean operation leaves into a closed triangle mesh. The cuts leave corners
/// that differ in the last bits and corners of one polygon lying on an edge of its neighbour
/// (T-junctions); both would leave hairline cracks. So the builder welds corners closer than
/// `weldTolerance` into one point, puts every corner that lies on an edge into that edge, and only then
/// cuts the polygons into triangles. Triangles of material slot i go to sub-mesh i.
class CsgMeshBuilder
{
public:
    static constexpr double weldTolerance = 1e-5; ///< world units

    /// `materialCount` sub-meshes, empty ones included; `withColors` fills the mesh's colour array.
    static std::shared_ptr<Mesh> Build(std::vector<CsgPolygon> polygons, int materialCount, bool withColors);
};

} // namespace engine
