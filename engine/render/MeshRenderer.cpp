/*
 * Manages a renderer's material slots with a copy on first write, picks the material of each
 * sub-mesh and boxes the mesh in world space. MaterialList keeps `slots` and `own` at equal
 * length, so a change to one needs the other. Non-const indexing sets a slot's flag; putting in a
 * shared material clears it.
 */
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

MeshRenderer::MaterialList& MeshRenderer::MaterialList::operator=(Slots shared)
{
    slots = std::move(shared);
    own.assign(slots.size(), 0);
    return *this;
}

std::shared_ptr<Material>& MeshRenderer::MaterialList::operator[](size_t index)
{
    std::shared_ptr<Material>& slot = slots[index];
    if (!own[index] && slot)
        slot = std::make_shared<Material>(*slot);
    // An empty slot is marked too, so a material assigned through the reference is not copied at
    // the next access.
    own[index] = 1;
    return slot;
}

void MeshRenderer::MaterialList::push_back(std::shared_ptr<Material> shared)
{
    slots.push_back(std::move(shared));
    own.push_back(0);
}

void MeshRenderer::MaterialList::clear()
{
    slots.clear();
    own.clear();
}

void MeshRenderer::MaterialList::SetShared(size_t index, std::shared_ptr<Material> shared)
{
    if (index >= slots.size())
    {
        slots.resize(index + 1);
        own.resize(index + 1, 0);
    }
    slots[index] = std::move(shared);
    own[index] = 0;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> mat)
{
    materials.SetShared(0, std::move(mat));
}

std::shared_ptr<Material> MeshRenderer::MaterialFor(size_t index) const
{
    if (materials.empty())
        return nullptr;
    // In this const method indexing picks the overload that does not copy.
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
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y, hi.z.
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        // The default box sits at the origin, which would stay inside the result if the first
        // corner were merged into it.
        if (first)
            out.SetMinMax(w, w);
        else
            out.Encapsulate(w);
        first = false;
    }
    return out;
}

} // namespace engine
