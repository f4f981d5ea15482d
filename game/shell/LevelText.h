#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace StandardAssets {

/// The level caption ("LEVEL 3") in the text on its object, filled before its first frame.
class LevelText : public engine::Component
{
protected:
    void OnStart() override;

private:
    void SetLevelText();
    engine::Ref<engine::Text> text;
};

} // namespace StandardAssets
