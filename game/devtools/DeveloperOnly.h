#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// Developer shortcuts: keys that drive the level flow and the stage points, a switch that hides the
/// whole interface, and a test of the solid cutting. It always registers itself; the developer
/// operations run each frame only in a developer run (--dev), so a player's game never reacts to them.
///
/// Keys, each acting in the frame it goes down, in this order (several in one frame all act):
/// F start the level, G win it, H lose it, J reload the scene, X light the next stage point,
/// Y add three stage points, T cut a hole through a cube in front of the camera. U flips
/// Config::Developer::uiActive, so a screenshot of the bare scene needs no rebuild; switching it back on
/// leaves what was hidden hidden until the scene loads again.
class DeveloperOnly : public engine::Component
{
public:
    inline static engine::Ref<DeveloperOnly> scr; // the current instance; reads as missing once it is gone
    inline static bool devMode = false;           // --dev: the developer operations run each frame

    /// Switches the developer operations on for the rest of the process and lists the keys in the log
    /// (once, however often it is called).
    static void EnableDeveloperKeys();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void GamePhaseChanger();    // F, G, H, J, X, Y
    void InterfaceSwitch();     // U
    void CheckUI();             // hides every image and text unless Config::Developer::uiActive
    void Cut();                 // T: a cube with a cylindrical hole through it
    void CaptureScreenshot() {} // nothing: a developer run takes its screenshots with --screenshot
};

} // namespace StandardAssets
