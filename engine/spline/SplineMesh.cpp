/*
 * Keeps a road mesh in step with its spline, channels and placement. The built... fields record
 * what the mesh was last made from: UpdateIfChanged compares them with the present state, tries
 * BuildTail, which lays only the changed end again, and falls back on Build, which refills the
 * whole mesh. Both bring the records up to date before they return, since the next tail build
 * relies on them to tell which rings it may keep.
 */
#include "engine/spline/SplineMesh.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineExtruder.h"
#include "engine/spline/SplineSystem.h"

namespace engine {

// The reference points into the channel vector, so adding or removing a channel can leave it
// dangling. Edits through it need no notice: UpdateIfChanged compares the channels with
// builtChannels.
SplineMesh::Channel& SplineMesh::GetChannel(int index)
{
    ENGINE_ASSERT(index >= 0 && index < ChannelCount(), "SplineMesh::GetChannel: no channel " +
                                                            std::to_string(index) + " (it has " +
                                                            std::to_string(ChannelCount()) + ")");
    return channels[index];
}

SplineMesh::Channel& SplineMesh::AddChannel()
{
    return AddChannel(Channel{});
}

SplineMesh::Channel& SplineMesh::AddChannel(const Channel& channel)
{
    channels.push_back(channel);
    return channels.back();
}

void SplineMesh::RemoveChannel(int index)
{
    ENGINE_ASSERT(index >= 0 && index < ChannelCount(),
                  "SplineMesh::RemoveChannel: no channel " + std::to_string(index));
    channels.erase(channels.begin() + index);
}

void SplineMesh::OnCreate()
{
    mesh->name = Object().name;
    GetEngine().GetSystem<SplineSystem>().Add(*this);
    // This first call builds even without a spline, because builtPlacement starts as a zero matrix
    // that no placement equals. The object so gets its MeshRenderer at once.
    UpdateIfChanged();
}

void SplineMesh::RebuildImmediate()
{
    Build();
}

void SplineMesh::UpdateIfChanged()
{
    const SplineComputer* s = spline.Get();
    const uint64_t version = s ? s->BuildVersion() : 0;
    if (s == builtSpline && version == builtVersion && channels == builtChannels &&
        GetTransform().LocalToWorld() == builtPlacement)
        return;
    if (!BuildTail())
        Build();
}

namespace {

// How many times a channel's texture repeats per unit of v, given the first channel's count: with one
// channel v is in world units and the mesh's vRepeat spreads the repetitions over the length.
float ChannelScale(const SplineMesh::Channel& c, int firstCount)
{
    // With counts 2 and 6 the second channel gets scale 3; vRepeat is 2 / length, so its v runs to
    // 3 * length and is drawn as 6 repetitions.
    return static_cast<float>(std::max(c.count, 1)) / static_cast<float>(std::max(firstCount, 1));
}

} // namespace

bool SplineMesh::BuildTail()
{
    // Only one build of the spline since the last sweep, which kept the samples before some point; the
    // same single channel apart from its count, the same placement, and the mesh as this left it.
    const SplineComputer* s = spline.Get();
    if (!s || s != builtSpline || s->BuildVersion() != builtVersion + 1 || channels.size() != 1 ||
        builtChannels.size() != 1 || builtRings < 2 || mesh->version != builtMeshVersion)
        return false;
    const Channel& c = channels[0];
    const Channel& was = builtChannels[0];
    if (!(c.profile == was.profile) || c.offset != was.offset || GetTransform().LocalToWorld() != builtPlacement)
        return false;
    const Spline& curve = s->GetSpline();
    const int samples = static_cast<int>(curve.Samples().size());
    // New rings start no later than where the old ones end: with 10 rings laid and 12 as the first
    // changed sample, laying starts at 10.
    const int first = std::min(curve.FirstChangedSample(), builtRings);
    if (first < 1 || samples < 2 || curve.Length() <= 0.0f || first > samples)
        return false;

    // Scale 1 is what ChannelScale gives a lone channel whatever its count, so the v of the kept
    // rings still fits; a new count only changes vRepeat.
    SplineExtruder::ExtrudeTail(curve, c.profile, c.offset, 1.0f, glm::inverse(builtPlacement), first, *mesh);
    builtVersion = s->BuildVersion();
    builtChannels = channels;
    builtRings = samples;
    mesh->vRepeat = static_cast<float>(std::max(c.count, 1)) / curve.Length();
    RecordRings(first);
    // The quads into ring `first` changed with it.
    const std::vector<uint32_t> firstIndex = {
        static_cast<uint32_t>((first - 1) * builtLayout.quads[0] * 6),
        static_cast<uint32_t>((first - 1) * builtLayout.quads[1] * 6)};
    // With `first` 10, 8 vertices per ring and 4 quads in slot 0, vertices change from 80 and that
    // slot's indices from 9 * 4 * 6 = 216.
    mesh->MarkChangedFrom(static_cast<uint32_t>(first * builtLayout.ringVertices), firstIndex);
    builtMeshVersion = mesh->version;
    return true;
}

// Each entry covers its own ring and all before it, so the lists cut to `first` entries are still
// valid to continue from, and the last entry bounds the whole mesh. A tail build thus reads only
// the new vertices.
void SplineMesh::RecordRings(int first)
{
    const size_t ringVertices = static_cast<size_t>(std::max(builtLayout.ringVertices, 1));
    const size_t rings = mesh->vertices.size() / ringVertices;
    ringLow.resize(std::min(ringLow.size(), static_cast<size_t>(first)));
    ringHigh.resize(ringLow.size());
    for (size_t r = ringLow.size(); r < rings; ++r)
    {
        glm::vec3 lo = r > 0 ? ringLow[r - 1] : mesh->vertices[0];
        glm::vec3 hi = r > 0 ? ringHigh[r - 1] : mesh->vertices[0];
        for (size_t i = r * ringVertices; i < (r + 1) * ringVertices; ++i)
        {
            lo = glm::min(lo, mesh->vertices[i]);
            hi = glm::max(hi, mesh->vertices[i]);
        }
        ringLow.push_back(lo);
        ringHigh.push_back(hi);
    }
    if (rings == 0)
        mesh->bounds = {};
    else
        mesh->bounds.SetMinMax(ringLow.back(), ringHigh.back());
}

void SplineMesh::Build()
{
    const SplineComputer* s = spline.Get();
    const glm::mat4 placement = GetTransform().LocalToWorld();
    builtSpline = s;
    builtVersion = s ? s->BuildVersion() : 0;
    builtChannels = channels;
    builtPlacement = placement;

    mesh->vertices.clear();
    mesh->normals.clear();
    mesh->uv.clear();
    mesh->colors.clear();
    mesh->subMeshes.resize(2); // cleared, not dropped: the next sweep reuses their memory
    for (auto& tris : mesh->subMeshes)
        tris.clear();
    mesh->vRepeat = 0.0f;
    builtRings = 0;
    ringLow.clear();
    ringHigh.clear();
    if (s && !channels.empty())
    {
        const glm::mat4 worldToLocal = glm::inverse(placement);
        const float length = s->GetSpline().Length();
        const int firstCount = std::max(channels[0].count, 1);
        if (length > 0.0f)
            mesh->vRepeat = static_cast<float>(firstCount) / length;
        for (const Channel& c : channels)
        {
            int rings = 0;
            builtLayout = SplineExtruder::Extrude(s->GetSpline(), c.profile, c.offset, ChannelScale(c, firstCount),
                                                  worldToLocal, *mesh, rings);
            // Several sweeps do not form one run of rings that could be cut at its end; 0 makes
            // BuildTail refuse and sends the bounds through RecalculateBounds.
            builtRings = channels.size() == 1 ? rings : 0;
        }
    }
    if (builtRings > 0)
        RecordRings(0);
    else
        mesh->RecalculateBounds();
    mesh->MarkChanged();
    // Read after MarkChanged, so this build's own change is not taken for someone else's edit.
    builtMeshVersion = mesh->version;

    MeshRenderer* renderer = Object().Get<MeshRenderer>();
    if (!renderer)
        renderer = &Object().Add<MeshRenderer>();
    if (renderer->mesh != mesh)
        renderer->mesh = mesh;
}

} // namespace engine
