/*
 * Sorts polygons recursively by the plane of each node, cutting those that cross it, and uses the
 * same descent to discard what lies inside the solid. Build and ClipPolygons both hand front and
 * back pieces to the matching child, while Invert reverses which side counts as inside.
 */
#include "engine/csg/BspNode.h"

#include <utility>

namespace engine {

void BspNode::Build(std::vector<CsgPolygon> input)
{
    if (input.empty())
        return;
    // A node that already has a plane keeps it, so a second Build extends the tree and leaves its
    // earlier cuts in place.
    if (!plane)
        plane = input.front().plane;
    std::vector<CsgPolygon> toFront, toBack;
    for (const CsgPolygon& p : input)
        SplitPolygon(*plane, p, polygons, polygons, toFront, toBack);
    if (!toFront.empty())
    {
        if (!front)
            front = std::make_unique<BspNode>();
        front->Build(std::move(toFront));
    }
    if (!toBack.empty())
    {
        if (!back)
            back = std::make_unique<BspNode>();
        back->Build(std::move(toBack));
    }
}

void BspNode::Invert()
{
    for (CsgPolygon& p : polygons)
        p.Flip();
    if (plane)
        plane->Flip();
    if (front)
        front->Invert();
    if (back)
        back->Invert();
    // Flipping the plane turns its front into its back, so the children must change places to
    // match.
    std::swap(front, back);
}

std::vector<CsgPolygon> BspNode::ClipPolygons(std::vector<CsgPolygon> input) const
{
    // A tree without a plane bounds nothing, so everything passes through uncut.
    if (!plane)
        return input;
    std::vector<CsgPolygon> toFront, toBack;
    // Pieces lying in this plane go with their facing: the same facing counts as outside, so of two
    // solids sharing a face only one keeps it.
    for (const CsgPolygon& p : input)
        SplitPolygon(*plane, p, toFront, toBack, toFront, toBack);
    if (front)
        toFront = front->ClipPolygons(std::move(toFront));
    if (back)
        toBack = back->ClipPolygons(std::move(toBack));
    else
        toBack.clear(); // behind the last plane: inside
    for (CsgPolygon& p : toBack)
        toFront.push_back(std::move(p));
    return toFront;
}

void BspNode::ClipTo(const BspNode& other)
{
    // Only polygons are removed. The planes stay, so this tree still divides space as before, even
    // at nodes left empty.
    polygons = other.ClipPolygons(std::move(polygons));
    if (front)
        front->ClipTo(other);
    if (back)
        back->ClipTo(other);
}

std::vector<CsgPolygon> BspNode::AllPolygons() const
{
    std::vector<CsgPolygon> out = polygons;
    if (front)
        for (CsgPolygon& p : front->AllPolygons())
            out.push_back(std::move(p));
    if (back)
        for (CsgPolygon& p : back->AllPolygons())
            out.push_back(std::move(p));
    return out;
}

} // namespace engine
