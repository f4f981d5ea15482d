#include "engine/spline/SplineExtruder.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/spline/Spline.h"

namespace engine {

namespace {

// Profile edges meeting at a bend of less than this share their vertex (cos 30 degrees).
constexpr float smoothBendCos = 0.866f;

struct ProfileVertex
{
    glm::vec2 position;
    glm::vec2 normal; // unit, in the profile's plane
    float u;
};

struct ProfileEdge
{
    int from, to; // ProfileVertex indices
    int slot;
};

// The cross-section as vertices and edges between them.
struct Section
{
    std::vector<ProfileVertex> vertices;
    std::vector<ProfileEdge> edges;
    SplineExtruder::Layout layout;
};

// Lengths are summed per slot first, because u is a fraction of the slot's total: edges of length
// 2 and 6 in one slot get u 0 to 0.25 and 0.25 to 1. Each slot has its own running sum, so edges
// of the other slot in between do not disturb it.
Section MakeSection(const RoadProfile& profile, const glm::vec2& offset)
{
    Section section;
    float slotLength[2] = {0.0f, 0.0f};
    for (const RoadProfile::Edge& e : profile.edges)
        slotLength[std::clamp(e.slot, 0, 1)] += glm::length(e.to - e.from);
    float slotRun[2] = {0.0f, 0.0f};
    glm::vec2 lastDirection(0.0f);
    for (size_t i = 0; i < profile.edges.size(); ++i)
    {
        const RoadProfile::Edge& e = profile.edges[i];
        const int slot = std::clamp(e.slot, 0, 1);
        const glm::vec2 d = e.to - e.from;
        const float edgeLength = glm::length(d);
        const glm::vec2 direction = edgeLength > 0.0f ? d / edgeLength : glm::vec2(0.0f);
        // The perpendicular to the left of the edge: one running along +x gets the normal +y. An
        // edge without length has no direction, so it takes a fixed normal instead of dividing by
        // zero.
        const glm::vec2 normal = edgeLength > 0.0f ? glm::vec2(-direction.y, direction.x) : glm::vec2(0.0f, 1.0f);
        const float u0 = slotLength[slot] > 0.0f ? slotRun[slot] / slotLength[slot] : 0.0f;
        slotRun[slot] += edgeLength;
        const float u1 = slotLength[slot] > 0.0f ? slotRun[slot] / slotLength[slot] : 0.0f;

        int from = -1;
        if (i > 0)
        {
            const RoadProfile::Edge& before = profile.edges[i - 1];
            // Sharing needs exactly the same point and the same slot. The earlier edge's u1 then
            // equals this edge's u0, so one vertex can serve both. After an edge without length
            // lastDirection is zero, the dot product is 0 and the corner is split.
            const bool joined = before.to == e.from && std::clamp(before.slot, 0, 1) == slot;
            if (joined && edgeLength > 0.0f && glm::dot(lastDirection, direction) >= smoothBendCos)
            {
                // A smooth edge: one vertex, its normal halfway between the two faces.
                from = section.edges.back().to;
                ProfileVertex& shared = section.vertices[static_cast<size_t>(from)];
                // The vertex still has the plain normal of the earlier edge, so the sum weighs
                // both faces equally. Unit normals this close in angle cannot cancel out, so there
                // is a length to normalize by.
                shared.normal = glm::normalize(shared.normal + normal);
            }
        }
        if (from < 0)
        {
            from = static_cast<int>(section.vertices.size());
            section.vertices.push_back({e.from + offset, normal, u0});
        }
        const int to = static_cast<int>(section.vertices.size());
        section.vertices.push_back({e.to + offset, normal, u1});
        section.edges.push_back({from, to, slot});
        ++section.layout.quads[slot];
        lastDirection = direction;
    }
    section.layout.ringVertices = static_cast<int>(section.vertices.size());
    return section;
}

// Rings for samples [first, end) written from vertex base + first * ringVertices, and the quads joining
// each of them to the ring before.
void LayRings(const Spline& spline, const Section& section, float vScale, const glm::mat4& worldToLocal,
              size_t base, int first, Mesh& out)
{
    const std::vector<SplineSample>& samples = spline.Samples();
    const int count = static_cast<int>(samples.size());
    const size_t ringVertices = section.vertices.size();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(worldToLocal)));

    size_t w = base + static_cast<size_t>(first) * ringVertices;
    const size_t total = base + static_cast<size_t>(count) * ringVertices;
    out.vertices.resize(total);
    out.normals.resize(total);
    out.uv.resize(total);
    for (int i = first; i < count; ++i)
    {
        // Each ring's frame goes into mesh space once; its vertices are then sums of scaled axes.
        const SplineSample& frame = samples[static_cast<size_t>(i)];
        const glm::vec3 origin = glm::vec3(worldToLocal * glm::vec4(frame.position, 1.0f));
        const glm::vec3 right = glm::vec3(worldToLocal * glm::vec4(frame.Right() * frame.size, 0.0f));
        const glm::vec3 up = glm::vec3(worldToLocal * glm::vec4(frame.up * frame.size, 0.0f));
        const glm::vec3 normalRight = normalMatrix * frame.Right();
        const glm::vec3 normalUp = normalMatrix * frame.up;
        const glm::vec3 forward = glm::vec3(worldToLocal * glm::vec4(frame.forward, 0.0f));
        const float v = spline.SampleDistance(i) * vScale;
        for (const ProfileVertex& p : section.vertices)
        {
            glm::vec3 at = origin + right * p.position.x + up * p.position.y;
            // On the inside of a bend tighter than the road is wide, the ring would reach back behind the
            // last one and fold the road over itself (faces turned upside down, the underside showing
            // through the top). There the vertex waits where the last ring left it until the bend lets
            // the ring pass it: the inner edge pinches to a point and the surface never turns over. It
            // depends on the rings before only, so a road rebuilt from a ring on is laid as a whole.
            if (i > 0)
            {
                const glm::vec3& last = out.vertices[w - ringVertices];
                if (glm::dot(at - last, forward) < 0.0f)
                    at = last;
            }
            out.vertices[w] = at;
            out.normals[w] = glm::normalize(normalRight * p.normal.x + normalUp * p.normal.y);
            out.uv[w] = {p.u, v};
            ++w;
        }
    }
    for (int r = std::max(first, 1); r < count; ++r)
    {
        const uint32_t before = static_cast<uint32_t>(base + static_cast<size_t>(r - 1) * ringVertices);
        const uint32_t here = static_cast<uint32_t>(base + static_cast<size_t>(r) * ringVertices);
        for (const ProfileEdge& e : section.edges)
        {
            const uint32_t a = before + static_cast<uint32_t>(e.from), b = before + static_cast<uint32_t>(e.to);
            const uint32_t c = here + static_cast<uint32_t>(e.from), d = here + static_cast<uint32_t>(e.to);
            std::vector<uint32_t>& tris = out.subMeshes[static_cast<size_t>(e.slot)];
            const uint32_t quad[6] = {a, c, b, b, c, d};
            tris.insert(tris.end(), quad, quad + 6);
        }
    }
}

bool Sweepable(const Spline& spline, const RoadProfile& profile)
{
    return spline.Samples().size() >= 2 && spline.Length() > 0.0f && !profile.edges.empty();
}

} // namespace

SplineExtruder::Layout SplineExtruder::Extrude(const Spline& spline, const RoadProfile& profile,
                                               const glm::vec2& offset, float vScale,
                                               const glm::mat4& worldToLocal, Mesh& out, int& rings)
{
    if (out.subMeshes.size() < 2)
        out.subMeshes.resize(2);
    const Section section = MakeSection(profile, offset);
    rings = 0;
    if (!Sweepable(spline, profile))
        return section.layout;
    rings = static_cast<int>(spline.Samples().size());
    const size_t sweepVertices = static_cast<size_t>(rings) * section.vertices.size();
    out.vertices.reserve(out.vertices.size() + sweepVertices);
    out.normals.reserve(out.normals.size() + sweepVertices);
    out.uv.reserve(out.uv.size() + sweepVertices);
    // Holds one strip of quads more than the rings - 1 that are laid. LayRings inserts six indices
    // at a time, so reserving here avoids repeated reallocation.
    for (int slot = 0; slot < 2; ++slot)
        out.subMeshes[static_cast<size_t>(slot)].reserve(out.subMeshes[static_cast<size_t>(slot)].size() +
                                                         static_cast<size_t>(rings) * section.layout.quads[slot] * 6);
    // The vertex count before the sweep is the base for all three arrays, so normals and uv must
    // be as long as vertices on entry.
    LayRings(spline, section, vScale, worldToLocal, out.vertices.size(), 0, out);
    return section.layout;
}

void SplineExtruder::ExtrudeTail(const Spline& spline, const RoadProfile& profile, const glm::vec2& offset,
                                 float vScale, const glm::mat4& worldToLocal, int firstRing, Mesh& out)
{
    if (out.subMeshes.size() < 2)
        out.subMeshes.resize(2);
    const Section section = MakeSection(profile, offset);
    firstRing = std::max(firstRing, 1);
    // Cuts back to the kept rings. With firstRing 3 and 4 vertices per ring, 12 vertices stay, but
    // only two strips of quads, since three rings have two gaps between them. A mesh holding fewer
    // rings than firstRing would be padded instead of cut.
    out.vertices.resize(static_cast<size_t>(firstRing) * section.vertices.size());
    out.normals.resize(out.vertices.size());
    out.uv.resize(out.vertices.size());
    for (int slot = 0; slot < 2; ++slot)
        out.subMeshes[static_cast<size_t>(slot)].resize(static_cast<size_t>(firstRing - 1) *
                                                        section.layout.quads[slot] * 6);
    if (Sweepable(spline, profile))
        LayRings(spline, section, vScale, worldToLocal, 0, firstRing, out);
}

} // namespace engine
