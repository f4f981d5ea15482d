/*
 * Builds the loading screen: start-up component, camera, one canvas with the pictures, bar and
 * caption, and the screen fade. The configured edition decides the colours, but the pictures of
 * all four editions are built and handed to the load script on the canvas. The bar's fill carries
 * its own load component, so nothing here needs to connect the two.
 */
#include "game/content/Scene0.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedImage.h"
#include "game/content/EditionLayouts.h"
#include "game/content/ShellScenesFade.h"
#include "game/content/ShellScenesUi.h"
#include "game/config/Config.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadBar.h"
#include "game/shell/LoadScript.h"
#include "game/ui/BarDesign.h"

namespace content {

void BuildScene0(engine::Scene& scene)
{
    using StandardAssets::Version;
    const editions::EditionStyle& style = editions::StyleOf(StandardAssets::Config::DesignSettings::version);

    // First, so the once-only work runs before anything else of the scene is created.
    scene.Create("Initialize").Add<StandardAssets::Initialize>();

    engine::SceneObject& cameraObj = scene.Create("Main Camera");
    cameraObj.tag = "MainCamera";
    // Wherever no picture covers the screen, the edition's fade colour shows.
    cameraObj.Add<engine::Camera>().clearColor = style.fade;

    BuildInterfaceBase(scene);

    engine::SceneObject& canvas = ui::Canvas(scene, "LoadingCanvas", StandardAssets::CanvasType::None, 0);
    engine::SceneObject& pictures = ui::Fill(scene, "Pictures", canvas);
    engine::SceneObject& tavrol = editions::BuildLoadingPicture(scene, pictures, Version::tavrol);
    engine::SceneObject& quimsel = editions::BuildLoadingPicture(scene, pictures, Version::quimsel);
    engine::SceneObject& ardune = editions::BuildLoadingPicture(scene, pictures, Version::ardune);
    engine::SceneObject& pelsker = editions::BuildLoadingPicture(scene, pictures, Version::pelsker);

    // The loading bar: a track in the design's shape and a fill that follows the load.
    engine::RoundedImage& track =
        ui::Panel(scene, "LoadingBar", canvas, {0, -470}, {520, 44}, ui::Hsv(0, 0, 0, 45), 22.0f);
    track.Object().Add<StandardAssets::BarDesign>();
    // 500 by 26 inside a track of 520 by 44 leaves a rim of 10 at the ends and 9 above and below.
    engine::SceneObject& fillObj = ui::Rect(scene, "Fill", &track.Object(), {0, 0}, {500, 26});
    auto& fill = fillObj.Add<engine::RoundedImage>();
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillOrigin = engine::Image::OriginHorizontal::Left;
    // Empty at first; the fill grows from the left edge.
    fill.fillAmount = 0.0f;
    fill.color = style.ink;
    fill.raycastTarget = false;
    // The same design component as on the track, so both take their shape from one source.
    fillObj.Add<StandardAssets::BarDesign>();
    fillObj.Add<StandardAssets::LoadBar>();
    // tavrol's sky is pale yellow down here: its caption takes the band's red instead of the light ink.
    const bool paleSky = StandardAssets::Config::DesignSettings::version == Version::tavrol;
    // The band colour may be see-through, so its alpha is raised to full to keep the caption
    // solid.
    const engine::Color captionInk = paleSky ? style.band.WithAlpha(1.0f) : style.ink;
    ui::Label(scene, "LoadingText", canvas, {0, -530}, {520, 50}, "LOADING", 30,
              engine::TextAnchor::MiddleCenter, captionInk);

    auto& loader = canvas.Add<StandardAssets::LoadScript>();
    loader.ardune = ardune;
    loader.tavrol = tavrol;
    loader.quimsel = quimsel;
    loader.pelsker = pelsker;

    BuildFade(scene);
}

} // namespace content
