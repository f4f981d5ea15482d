/*
 * Copies the colours held by a scenery root into the ambient light, one sun and the main camera,
 * trying again on each update until a camera has taken them.
 */
#include "game/content/SceneryLook.h"

#include "engine/scene/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace content {

bool SceneryLook::Apply()
{
    engine::Engine& engine = GetEngine();
    engine::RenderSettings& settings = engine.GetSystem<engine::RenderSettings>();
    settings.ambientLight = ambientLight;
    for (engine::Light* light : engine.scene.FindObjectsOfType<engine::Light>())
        if (light->type == engine::LightType::Directional && light->Enabled())
        {
            light->color = sunColor;
            light->intensity = sunIntensity;
            // One sun is enough: further enabled directional lights keep their own colours.
            break;
        }
    engine::Camera* camera = engine::Camera::Main();
    // Light and ambient are already written here; false makes OnUpdate repeat the whole pass.
    if (camera == nullptr)
        return false;
    camera->clearColor = clearColor;
    return true;
}

void SceneryLook::OnUpdate()
{
    if (!applied)
        applied = Apply();
}

} // namespace content
