/*
 * Derives normals and bounds from the vertex and index arrays, and records which array tails
 * changed. Each marked change raises `version`; MarkChangedFrom() also stores its start positions
 * in a ring of eight, which ChangedSince() merges for a reader that knows an older version. The
 * Recalculate methods and AddSubMesh() leave the version alone, so mark the change after them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Assert.h"

namespace engine {

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (const auto& tris : subMeshes)
    {
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
        {
            const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            const float len = glm::length(n);
            if (len < 1e-12f)
                continue;
            // Weighting by the corner angle makes the result independent of how a surface is cut into
            // triangles: a quad split either way gives the same normals.
            const glm::vec3 unit = n / len;
            const uint32_t corner[3] = {a, b, c};
            for (int k = 0; k < 3; ++k)
            {
                const glm::vec3 p = vertices[corner[k]];
                const glm::vec3 e1 = vertices[corner[(k + 1) % 3]] - p;
                const glm::vec3 e2 = vertices[corner[(k + 2) % 3]] - p;
                const float l1 = glm::length(e1), l2 = glm::length(e2);
                if (l1 < 1e-12f || l2 < 1e-12f)
                    continue;
                // Rounding can push the cosine just past 1, where acos gives NaN and would spoil
                // the vertex's whole sum.
                const float cosAngle = std::clamp(glm::dot(e1, e2) / (l1 * l2), -1.0f, 1.0f);
                // A square's corner adds 90 degrees in one piece, or 45 + 45 where the diagonal
                // meets it: the same sum.
                normals[corner[k]] += unit * std::acos(cosAngle);
            }
        }
    }
    for (glm::vec3& n : normals)
    {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::RecalculateBounds()
{
    if (vertices.empty())
    {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    glm::vec3 lo = vertices.front();
    glm::vec3 hi = vertices.front();
    for (const glm::vec3& v : vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    subMeshes.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::AddSubMesh(std::vector<uint32_t> triangles)
{
    ENGINE_ASSERT(triangles.size() % 3 == 0, "a sub-mesh holds three indices per triangle");
    for (uint32_t i : triangles)
        ENGINE_ASSERT(i < vertices.size(), "sub-mesh index past the vertices: set vertices first");
    subMeshes.push_back(std::move(triangles));
}

void Mesh::MarkChangedFrom(uint32_t firstVertex, const std::vector<uint32_t>& firstIndex)
{
    ++version;
    if (firstIndex.size() > TailChange::maxSubMeshes)
        return; // not remembered: counts as a change of everything
    TailChange& c = tailChanges[version % rememberedChanges];
    c.version = version;
    c.firstVertex = firstVertex;
    // Sub-meshes the caller does not list keep 0, so they count as changed from their first index.
    c.firstIndex.fill(0);
    std::copy(firstIndex.begin(), firstIndex.end(), c.firstIndex.begin());
}

bool Mesh::ChangedSince(uint64_t since, TailChange& out) const
{
    // Also false when nothing changed, so compare versions first to tell that apart. Eight steps
    // is the limit: from 3 to 11 reads versions 4 to 11, one per slot, while version 12 shares its
    // slot with 4.
    if (since >= version || version - since > rememberedChanges)
        return false;
    out = TailChange{};
    out.version = version;
    out.firstVertex = UINT32_MAX;
    out.firstIndex.fill(UINT32_MAX);
    for (uint64_t v = since + 1; v <= version; ++v)
    {
        const TailChange& c = tailChanges[v % rememberedChanges];
        // MarkChanged() writes no slot, so an older version still stands there. `out` may be
        // partly merged by now; ignore it on false.
        if (c.version != v)
            return false; // that step changed everything
        out.firstVertex = std::min(out.firstVertex, c.firstVertex);
        for (size_t i = 0; i < out.firstIndex.size(); ++i)
            out.firstIndex[i] = std::min(out.firstIndex[i], c.firstIndex[i]);
    }
    return true;
}

size_t Mesh::TriangleCount() const
{
    size_t n = 0;
    for (const auto& s : subMeshes)
        n += s.size() / 3;
    return n;
}

} // namespace engine
