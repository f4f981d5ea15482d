#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// The menu screen's four edition variants. Shows the configured one each time the screen opens.
class MenuScript : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> quimsel;
    engine::Ref<engine::SceneObject> ardune;
    engine::Ref<engine::SceneObject> tavrol;
    engine::Ref<engine::SceneObject> pelsker;

protected:
    void OnEnable() override;
};

} // namespace StandardAssets
