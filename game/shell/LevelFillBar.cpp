/*
 * Copies the shared fill value into the image on each update while SA::Hide::isGame is true;
 * otherwise the image keeps its last fill.
 */
#include "game/shell/LevelFillBar.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace StandardAssets {

void LevelFillBar::OnCreate()
{
    fillBar = this;
    Object().SetActive(false); // hidden until SA::SetFill
}

void LevelFillBar::OnUpdate()
{
    if (!SA::Hide::isGame)
        return;
    if (engine::Image* bar = image.Get())
        bar->fillAmount = Values::fillBar;
}

} // namespace StandardAssets
