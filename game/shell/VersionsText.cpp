#include "game/shell/VersionsText.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace StandardAssets {

void VersionsText::OnEnable()
{
    if (engine::Text* t = Object().Get<engine::Text>())
        t->text = "VERSION " + GetEngine().App().Version();
}

} // namespace StandardAssets
