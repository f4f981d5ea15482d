#include "game/content/PropTemplates.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/content/PropParts.h"
#include "game/race/LeuchtScript.h"

namespace content {

namespace {

// Three chevrons lying flat, pointing +z: "draw this way". Built in x-y and laid down on the ground.
std::shared_ptr<engine::Mesh> ChevronMesh()
{
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        props::MeshMerger m;
        for (int i = 0; i < 3; ++i)
        {
            const float y = 0.6f + 1.2f * static_cast<float>(i);
            // Counter-clockwise outline of one chevron, 2.4 wide, tip at +y.
            const std::vector<glm::vec2> chevron = {{-1.2f, y - 0.6f}, {-1.2f, y - 0.15f}, {0.0f, y + 0.6f},
                                                    {1.2f, y - 0.15f}, {1.2f, y - 0.6f},   {0.0f, y + 0.15f}};
            std::vector<glm::vec2> ccw(chevron.rbegin(), chevron.rend());
            m.AddSlab(ccw, 0.06f, 0.0f, engine::Color(1.0f, 0.62f, 0.08f)); // orange at rest, pale when lit
        }
        std::shared_ptr<engine::Mesh> upright = m.Build("Chevrons");
        // Lay it down: its +y becomes +z, its front (-z) faces up.
        props::MeshMerger laid;
        laid.Add(*upright, glm::mat4_cast(engine::Transform::Euler({90.0f, 0.0f, 0.0f})),
                 engine::Color::White());
        return laid.Build("TutorialGlow");
    }();
    return mesh;
}

} // namespace

engine::Template TutorialGlowTemplate()
{
    return [](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& root = scene.Create("TutorialGlow");
        auto material = std::make_shared<engine::Material>("TutorialGlow", engine::Color::White());
        material->emission = true; // black until the first course's drawing lights it
        auto& renderer = root.Add<engine::MeshRenderer>(ChevronMesh(), material);
        renderer.castShadows = false;
        root.Add<LeuchtScript>();
        return root;
    };
}

} // namespace content
