#include "engine/spline/SplineMesh.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineExtruder.h"
#include "engine/spline/SplineSystem.h"

namespace engine {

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
    Build();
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
    if (s)
    {
        const glm::mat4 worldToLocal = glm::inverse(placement);
        for (const Channel& c : channels)
            SplineExtruder::Extrude(s->GetSpline(), c.profile, c.count, c.offset, worldToLocal, *mesh);
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();

    MeshRenderer* renderer = Object().Get<MeshRenderer>();
    if (!renderer)
        renderer = &Object().Add<MeshRenderer>();
    if (renderer->mesh != mesh)
        renderer->mesh = mesh;
}

} // namespace engine
