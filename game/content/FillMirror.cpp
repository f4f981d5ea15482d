/*
 * Copies the fill amount of one image to another in the late update, leaving it unchanged when
 * either is missing.
 */
#include "game/content/FillMirror.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace content::hud {

void FillMirror::OnLateUpdate()
{
    const engine::Image* from = source.Get();
    engine::Image* own = Object().Get<engine::Image>();
    if (!from || !own)
        return;
    own->fillAmount = from->fillAmount;
}

} // namespace content::hud
