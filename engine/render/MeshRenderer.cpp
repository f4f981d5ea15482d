#include "engine/render/MeshRenderer.h"

#include <utility>

#include <glm/common.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m))
{
    if (mat)
        materials.push_back(std::move(mat));
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> mat)
{
    if (materials.empty())
        materials.push_back(std::move(mat));
    else
        materials.front() = std::move(mat);
}

std::shared_ptr<Material> MeshRenderer::MaterialFor(size_t index) const
{
    if (materials.empty())
        return nullptr;
    return index < materials.size() ? materials[index] : materials.back();
}

Bounds MeshRenderer::WorldBounds() const
{
    Bounds out;
    if (!mesh)
    {
        out.center = GetTransform().Position();
        return out;
    }
    const glm::mat4 m = GetTransform().LocalToWorld();
    const glm::vec3 lo = mesh->bounds.Min();
    const glm::vec3 hi = mesh->bounds.Max();
    bool first = true;
    for (int i = 0; i < 8; ++i)
    {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        if (first)
            out.SetMinMax(w, w);
        else
            out.Encapsulate(w);
        first = false;
    }
    return out;
}

} // namespace engine
