#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// Draws a mesh at its object's transform: sub-mesh i with material slot i (the last slot serves
/// sub-meshes beyond the list). Turned off with SetEnabled(false).
///
/// Materials are shared between renderers (a template hands every copy the same ones). Writing through
/// `materials` gives this renderer its own copy of the slot first, so blinking one car or glowing one
/// item leaves the others alone; SharedMaterials() and SetSharedMaterials() read and replace the slots
/// as they are, without copying.
class MeshRenderer : public Component
{
public:
    /// The material slots of one renderer. Const access reads the slot as it is; non-const indexing
    /// (the way to change a colour) first replaces a shared material by this renderer's own copy, once.
    class MaterialList
    {
    public:
        using Slots = std::vector<std::shared_ptr<Material>>;

        MaterialList() = default;
        MaterialList(Slots shared)
            : slots(std::move(shared)), own(slots.size(), 0) {} // implicit, like a vector
        MaterialList& operator=(Slots shared);

        size_t size() const { return slots.size(); }
        bool empty() const { return slots.empty(); }
        const std::shared_ptr<Material>& operator[](size_t index) const { return slots[index]; }
        /// This renderer's own material in slot `index` (copied from the shared one on first use); what
        /// is assigned through the reference counts as this renderer's own.
        std::shared_ptr<Material>& operator[](size_t index);
        const std::shared_ptr<Material>& front() const { return slots.front(); }
        const std::shared_ptr<Material>& back() const { return slots.back(); }
        Slots::const_iterator begin() const { return slots.begin(); }
        Slots::const_iterator end() const { return slots.end(); }
        /// Appends a shared material (building a template).
        void push_back(std::shared_ptr<Material> shared);
        void clear();
        /// Puts a shared material into slot `index` (growing the list with empty slots if needed).
        void SetShared(size_t index, std::shared_ptr<Material> shared);
        /// True when slot `index` holds this renderer's own copy.
        bool IsOwn(size_t index) const { return index < own.size() && own[index] != 0; }
        const Slots& Shared() const { return slots; }

    private:
        Slots slots;
        std::vector<char> own; // per slot: copied for this renderer, so writes change it alone
    };

    std::shared_ptr<Mesh> mesh;
    MaterialList materials;
    bool castShadows = true;
    bool receiveShadows = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);

    /// Slot 0 as it is (no copy), or null when there is none.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    /// Replaces slot 0 with a shared material (adds it when the list is empty).
    void SetMaterial(std::shared_ptr<Material> mat);
    /// The slots as they are: shared materials, or this renderer's copies where it has made them.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials.Shared(); }
    /// Replaces every slot with shared materials; copies made before are dropped.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> shared) { materials = std::move(shared); }
    /// The material for sub-mesh `index`, or null: what the renderer draws.
    std::shared_ptr<Material> MaterialFor(size_t index) const;
    /// The mesh's bounds moved into world space (a box around the transformed box).
    Bounds WorldBounds() const;
};

} // namespace engine
