#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/csg/CsgPolygon.h"

namespace engine {

/// A solid as a binary space partition of its surface polygons: each node splits space by the plane of
/// its first polygon, keeps the polygons in that plane and hands the rest to its front and back. Space
/// behind a leaf's last plane is inside the solid.
class BspNode
{
public:
    BspNode() = default;
    explicit BspNode(std::vector<CsgPolygon> polygons) { Build(std::move(polygons)); }

    /// Adds polygons to the tree, cutting them where they cross its planes.
    void Build(std::vector<CsgPolygon> polygons);
    /// Turns the solid inside out: what was inside is outside.
    void Invert();
    /// The parts of `polygons` outside this solid.
    std::vector<CsgPolygon> ClipPolygons(std::vector<CsgPolygon> polygons) const;
    /// Removes the parts of this tree's polygons that lie inside `other`.
    void ClipTo(const BspNode& other);
    std::vector<CsgPolygon> AllPolygons() const;

private:
    std::optional<CsgPlane> plane;
    std::unique_ptr<BspNode> front;
    std::unique_ptr<BspNode> back;
    std::vector<CsgPolygon> polygons; // in `plane`, either facing
};

} // namespace engine
