#include "engine/spline/SplineExtruder.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/spline/Spline.h"

namespace engine {

namespace {

constexpr float ringGap = 1e-4f; // a sample this close to a repetition's end adds no ring of its own

struct EdgeData
{
    glm::vec2 from, to, normal; // normal: to the left of from -> to
    float u0, u1;
    int slot;
};

} // namespace

void SplineExtruder::Extrude(const Spline& spline, const RoadProfile& profile, int count,
                             const glm::vec2& offset, const glm::mat4& worldToLocal, Mesh& out)
{
    if (out.subMeshes.size() < 2)
        out.subMeshes.resize(2);
    const std::vector<SplineSample>& samples = spline.Samples();
    const float length = spline.Length();
    if (samples.size() < 2 || length <= 0.0f || profile.edges.empty())
        return;
    count = std::max(count, 1);

    // u runs 0..1 over the edges of each slot in turn, so a road texture spans the top once.
    std::vector<EdgeData> edges;
    edges.reserve(profile.edges.size());
    float slotLength[2] = {0.0f, 0.0f};
    for (const RoadProfile::Edge& e : profile.edges)
        slotLength[std::clamp(e.slot, 0, 1)] += glm::length(e.to - e.from);
    float slotRun[2] = {0.0f, 0.0f};
    for (const RoadProfile::Edge& e : profile.edges)
    {
        const int slot = std::clamp(e.slot, 0, 1);
        const glm::vec2 d = e.to - e.from;
        const float edgeLength = glm::length(d);
        EdgeData ed;
        ed.from = e.from + offset;
        ed.to = e.to + offset;
        ed.normal = edgeLength > 0.0f ? glm::vec2(-d.y, d.x) / edgeLength : glm::vec2(0.0f, 1.0f);
        ed.u0 = slotLength[slot] > 0.0f ? slotRun[slot] / slotLength[slot] : 0.0f;
        slotRun[slot] += edgeLength;
        ed.u1 = slotLength[slot] > 0.0f ? slotRun[slot] / slotLength[slot] : 0.0f;
        ed.slot = slot;
        edges.push_back(ed);
    }
    const int edgeCount = static_cast<int>(edges.size());

    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(worldToLocal)));
    const int sampleCount = static_cast<int>(samples.size());
    const size_t ringsGuess = static_cast<size_t>(count) * 2 + samples.size();
    out.vertices.reserve(out.vertices.size() + ringsGuess * edgeCount * 2);
    out.normals.reserve(out.normals.size() + ringsGuess * edgeCount * 2);
    out.uv.reserve(out.uv.size() + ringsGuess * edgeCount * 2);
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto inSlot =
            std::count_if(edges.begin(), edges.end(), [slot](const EdgeData& e) { return e.slot == slot; });
        out.subMeshes[slot].reserve(out.subMeshes[slot].size() +
                                    ringsGuess * static_cast<size_t>(inSlot) * 6);
    }

    struct Ring
    {
        SplineSample frame;
        float v;
    };
    std::vector<Ring> rings;
    int next = 1; // first sample not yet passed
    for (int k = 0; k < count; ++k)
    {
        const float d0 = length * static_cast<float>(k) / static_cast<float>(count);
        const float d1 =
            k + 1 == count ? length : length * static_cast<float>(k + 1) / static_cast<float>(count);
        const float span = d1 - d0;
        rings.clear();
        rings.push_back({spline.EvaluateAtDistance(d0), 0.0f});
        while (next < sampleCount && spline.SampleDistance(next) <= d0 + ringGap)
            ++next;
        while (next < sampleCount && spline.SampleDistance(next) < d1 - ringGap)
        {
            rings.push_back({samples[next], (spline.SampleDistance(next) - d0) / span});
            ++next;
        }
        rings.push_back({spline.EvaluateAtDistance(d1), 1.0f});

        // Each ring's frame goes into mesh space once; its vertices are then sums of scaled axes.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        const size_t ringVertices = static_cast<size_t>(edgeCount) * 2;
        size_t w = out.vertices.size();
        out.vertices.resize(w + rings.size() * ringVertices);
        out.normals.resize(out.vertices.size());
        out.uv.resize(out.vertices.size());
        for (const Ring& ring : rings)
        {
            const float size = ring.frame.size;
            const glm::vec3 origin = glm::vec3(worldToLocal * glm::vec4(ring.frame.position, 1.0f));
            const glm::vec3 right = glm::vec3(worldToLocal * glm::vec4(ring.frame.Right() * size, 0.0f));
            const glm::vec3 up = glm::vec3(worldToLocal * glm::vec4(ring.frame.up * size, 0.0f));
            const glm::vec3 normalRight = normalMatrix * ring.frame.Right();
            const glm::vec3 normalUp = normalMatrix * ring.frame.up;
            for (const EdgeData& e : edges)
            {
                const glm::vec3 n = glm::normalize(normalRight * e.normal.x + normalUp * e.normal.y);
                out.vertices[w] = origin + right * e.from.x + up * e.from.y;
                out.normals[w] = n;
                out.uv[w] = {e.u0, ring.v};
                ++w;
                out.vertices[w] = origin + right * e.to.x + up * e.to.y;
                out.normals[w] = n;
                out.uv[w] = {e.u1, ring.v};
                ++w;
            }
        }
        const int ringCount = static_cast<int>(rings.size());
        for (int r = 0; r + 1 < ringCount; ++r)
        {
            for (int e = 0; e < edgeCount; ++e)
            {
                const uint32_t a = base + static_cast<uint32_t>((r * edgeCount + e) * 2);
                const uint32_t b = a + 1;
                const uint32_t c = a + static_cast<uint32_t>(edgeCount * 2);
                const uint32_t d = c + 1;
                std::vector<uint32_t>& tris = out.subMeshes[edges[e].slot];
                const uint32_t quad[6] = {a, c, b, b, c, d};
                tris.insert(tris.end(), quad, quad + 6);
            }
        }
    }
}

} // namespace engine
