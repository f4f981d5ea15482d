/*
 * Builds the full-screen cover that hides a shell scene, and the two root objects that carry its
 * event system and interface resources.
 */
#include "game/content/ShellScenesFade.h"

#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/content/EditionLayouts.h"
#include "game/content/ShellScenesUi.h"
#include "game/config/Config.h"
#include "game/shell/Fade.h"
#include "game/ui/Resources.h"

namespace content {

void BuildFade(engine::Scene& scene)
{
    using StandardAssets::Config;
    // Order 1000 draws the cover over canvases with a lower order, so a new canvas that should be
    // hidden by the fade must stay below it.
    engine::SceneObject& canvas = ui::Canvas(scene, "FadeCanvas", StandardAssets::CanvasType::None, 1000);
    engine::SceneObject& cover = ui::Fill(scene, "Fade", canvas);
    auto& image = cover.Add<engine::Image>();
    image.color = editions::StyleOf(Config::DesignSettings::version).fade;
    image.raycastTarget = true;
    cover.Add<StandardAssets::Fade>();
}

void BuildInterfaceBase(engine::Scene& scene)
{
    scene.Create("EventSystem").Add<engine::EventSystem>();
    scene.Create("Resources").Add<StandardAssets::Resources>();
}

} // namespace content
