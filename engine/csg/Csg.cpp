/*
 * Subtracts one mesh from another by turning both into world-space polygons, clipping their BSP
 * trees against each other and building a mesh from what remains. Each polygon carries a material
 * slot, with b's slots numbered after a's, and the material list is joined in that same order. The
 * order of the inversions and clips in Subtract matters, because each clip depends on which way
 * round the other tree stands at that moment.
 */
#include "engine/csg/Csg.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/csg/BspNode.h"
#include "engine/csg/CsgMeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// A model without a mesh or sub-meshes still takes one slot. Slot numbering and AddMaterials both
// rely on this count, so they stay in step.
int SlotCount(const CsgModel& model)
{
    return model.mesh ? std::max(1, static_cast<int>(model.mesh->subMeshes.size())) : 1;
}

// The model's triangles as world-space polygons; sub-mesh s gets material slot firstSlot + s.
std::vector<CsgPolygon> ToPolygons(const CsgModel& model, int firstSlot)
{
    std::vector<CsgPolygon> out;
    if (!model.mesh)
        return out;
    const Mesh& mesh = *model.mesh;
    const glm::dmat4 m(model.localToWorld);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with x doubled,
    // (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::dmat3 normalMatrix = glm::transpose(glm::inverse(glm::dmat3(m)));
    const bool mirrored = glm::determinant(glm::dmat3(m)) < 0.0; // a mirror turns the winding round
    auto vertex = [&](uint32_t i) {
        CsgVertex v;
        v.position = glm::dvec3(m * glm::dvec4(glm::dvec3(mesh.vertices[i]), 1.0));
        if (i < mesh.normals.size())
        {
            const glm::dvec3 n = normalMatrix * glm::dvec3(mesh.normals[i]);
            const double len = glm::length(n);
            v.normal = len > 0.0 ? n / len : n;
        }
        if (i < mesh.uv.size())
            v.uv = glm::dvec2(mesh.uv[i]);
        if (i < mesh.colors.size())
            v.color = glm::dvec4(mesh.colors[i].Vec4());
        return v;
    };
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s)
    {
        const std::vector<uint32_t>& tris = mesh.subMeshes[s];
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
        {
            // The vertex lambda reads positions unchecked, so triangles with an index out of range
            // are skipped before it is called.
            if (tris[t] >= mesh.vertices.size() || tris[t + 1] >= mesh.vertices.size() ||
                tris[t + 2] >= mesh.vertices.size())
                continue;
            CsgPolygon p;
            p.material = firstSlot + static_cast<int>(s);
            p.vertices = {vertex(tris[t]), vertex(tris[t + 1]), vertex(tris[t + 2])};
            if (mirrored)
                std::swap(p.vertices[1], p.vertices[2]);
            if (!CsgPlane::FromPoints(p.vertices[0].position, p.vertices[1].position, p.vertices[2].position,
                                      p.plane))
                continue; // no area, no surface
            for (CsgVertex& v : p.vertices)
                if (v.normal == glm::dvec3(0.0))
                    v.normal = p.plane.normal; // a mesh without normals is drawn flat
            out.push_back(std::move(p));
        }
    }
    return out;
}

void AddMaterials(const CsgModel& model, std::vector<std::shared_ptr<Material>>& out)
{
    // A short material list repeats its last entry: three sub-meshes with two materials get 0, 1,
    // 1.
    const int slots = SlotCount(model);
    for (int s = 0; s < slots; ++s)
        out.push_back(model.materials.empty()
                          ? nullptr
                          : model.materials[std::min(static_cast<size_t>(s), model.materials.size() - 1)]);
}

} // namespace

CsgModel CsgModel::Of(const MeshRenderer& renderer)
{
    return {renderer.mesh, renderer.Object().transform.LocalToWorld(), renderer.SharedMaterials()};
}

CsgResult Csg::Subtract(const CsgModel& a, const CsgModel& b)
{
    // If a has two sub-meshes, it uses slots 0 and 1 and b starts at 2.
    const int slotsA = SlotCount(a);
    BspNode treeA(ToPolygons(a, 0));
    BspNode treeB(ToPolygons(b, slotsA));

    // a - b = not (not a or b): keep a outside b, keep b inside a, and turn b's part round.
    treeA.Invert();
    // If b has no polygons, its tree has no plane and this clip leaves a whole.
    treeA.ClipTo(treeB);
    // The inverted a is solid everywhere except within a, so this clip leaves just the part of b's
    // surface that lies within a.
    treeB.ClipTo(treeA);
    treeB.Invert();
    treeB.ClipTo(treeA); // drops b's faces that lie on a's (their copy in a stays)
    treeB.Invert();
    // By now b's polygons have their first facing again while a's are still reversed. The final
    // Invert restores a's and turns b's round, so they face into the cavity.
    treeA.Build(treeB.AllPolygons());
    treeA.Invert();

    CsgResult result;
    AddMaterials(a, result.materials);
    AddMaterials(b, result.materials);
    const bool withColors = (a.mesh && !a.mesh->colors.empty()) || (b.mesh && !b.mesh->colors.empty());
    result.mesh =
        CsgMeshBuilder::Build(treeA.AllPolygons(), static_cast<int>(result.materials.size()), withColors);
    return result;
}

} // namespace engine
