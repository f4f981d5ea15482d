#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Scene.h"
#include "game/shell/GameScript.h"
#include "game/shell/SettingsScript.h"
#include "game/config/Enums.h"
#include "game/ui/UIGradient.h"

namespace StandardAssets {
class PauseScript;
class StaticObjects;
} // namespace StandardAssets

// What each edition's screens look like. Every screen of the shell has one variant per edition; these
// builders make them, and the scenes put them side by side for the edition switches.
namespace content::editions {

/// The colours and placement an edition's screens share.
struct EditionStyle
{
    const char* name;
    StandardAssets::UIGradient::SkyColor sky; // loading picture background
    StandardAssets::UIColors accent;          // main button colour
    engine::Color band;                       // menu bands and cards
    engine::Color ink;                        // text on the bands
    engine::Color fade;                       // colour the screen fades through
};

const EditionStyle& StyleOf(StandardAssets::Version edition);

/// Scene 0: the full-screen picture of the loading screen.
engine::SceneObject& BuildLoadingPicture(engine::Scene& scene, engine::SceneObject& parent,
                                         StandardAssets::Version edition);

/// Scene 1, menu canvas: title, start prompt, settings button and version line.
engine::SceneObject& BuildMenuVariant(engine::Scene& scene, engine::SceneObject& parent,
                                      StandardAssets::Version edition,
                                      StandardAssets::StaticObjects& screens);

/// Scene 1, settings canvas: the panel with the sound, haptic and privacy options and the way back.
StandardAssets::SettingsScript::Version BuildSettingsPanel(engine::Scene& scene, engine::SceneObject& parent,
                                                           StandardAssets::Version edition,
                                                           StandardAssets::SettingsScript& settings,
                                                           StandardAssets::StaticObjects& screens);

/// Scene 1, level canvas: the level caption and the level fill bar.
engine::SceneObject& BuildLevelVariant(engine::Scene& scene, engine::SceneObject& parent,
                                       StandardAssets::Version edition);

/// Scene 1, game canvas: the edition's part of the game screen and its win and lose panels, whose
/// buttons go on through GameScript::Option.
StandardAssets::GameScript::Version BuildGamePanels(engine::Scene& scene, engine::SceneObject& parent,
                                                    StandardAssets::Version edition,
                                                    StandardAssets::GameScript& game);

/// Scene 1, pause canvas: the edition's pause panel (inactive) with resume, restart and menu.
engine::SceneObject& BuildPausePanel(engine::Scene& scene, engine::SceneObject& parent,
                                     StandardAssets::Version edition, StandardAssets::PauseScript& pause);

/// The stage point template of an edition: root > point (StagePointScript) > on, off.
engine::Template StagePointTemplate(StandardAssets::Version edition);

} // namespace content::editions
