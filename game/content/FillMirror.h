#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace content::hud {

/// Keeps an overlay image filled as far as another one: the ink bar's red flash and its on-ground tint
/// lie over the ink only, so the level stays readable while they show. Its own image takes the source's
/// fill amount after every frame's updates, once the race has set the ink.
class FillMirror : public engine::Component
{
public:
    engine::Ref<engine::Image> source;

protected:
    void OnLateUpdate() override;
};

} // namespace content::hud
