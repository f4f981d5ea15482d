#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace StandardAssets {

/// Shows the variant of a level bar that belongs to the configured colour design, before the first frame.
class LevelBarScript : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> mono;
    engine::Ref<engine::SceneObject> inner;
    engine::Ref<engine::SceneObject> outer;

    void Init();

protected:
    void OnStart() override { Init(); }
};

} // namespace StandardAssets
