#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// Finds the game scene's five screens, by the role their CanvasSetup gives them, when it is created.
class CanvasChecker : public engine::Component
{
public:
    inline static CanvasChecker* scr = nullptr; // this scene's instance; replaced on reload
    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> settings;
    engine::Ref<engine::SceneObject> game;
    engine::Ref<engine::SceneObject> level;
    engine::Ref<engine::SceneObject> coins;

    /// Visits every object of the active scene, inactive ones too: root by root in scene order, each
    /// object's children (and their descendants) before the object itself. A later find of a role wins.
    void CheckObjects();

protected:
    void OnCreate() override
    {
        scr = this;
        CheckObjects();
    }
    void OnDestroy() override
    {
        if (scr == this)
            scr = nullptr;
    }

private:
    void Visit(engine::SceneObject& object);
};

} // namespace StandardAssets
