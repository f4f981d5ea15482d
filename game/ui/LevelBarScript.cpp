/*
 * Hides the variants of a level bar, then activates the one matching the configured colour design.
 */
#include "game/ui/LevelBarScript.h"

#include "engine/scene/SceneObject.h"
#include "game/config/Config.h"

namespace StandardAssets {

void LevelBarScript::Init()
{
    for (engine::SceneObject* variant : {mono.Get(), inner.Get(), outer.Get()})
        if (variant)
            variant->SetActive(false);
    // Stays null when the matching reference is empty or the design has no case; then every
    // variant remains hidden.
    engine::SceneObject* shown = nullptr;
    switch (Config::DesignSettings::uiColorDesign)
    {
    case UIColorDesign::mono:
        shown = mono.Get();
        break;
    case UIColorDesign::inner:
        shown = inner.Get();
        break;
    case UIColorDesign::outer:
        shown = outer.Get();
        break;
    }
    if (shown)
        shown->SetActive(true);
}

} // namespace StandardAssets
