#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// Draws a mesh at its object's transform: sub-mesh i with materials[i] (the last material serves
/// sub-meshes beyond the list). Turned off with SetEnabled(false).
class MeshRenderer : public Component
{
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);

    /// materials[0], or null when there is none.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    /// Replaces materials[0] (adds it when the list is empty).
    void SetMaterial(std::shared_ptr<Material> mat);
    /// The material for sub-mesh `index`, or null.
    std::shared_ptr<Material> MaterialFor(size_t index) const;
    /// The mesh's bounds moved into world space (a box around the transformed box).
    Bounds WorldBounds() const;
};

} // namespace engine
