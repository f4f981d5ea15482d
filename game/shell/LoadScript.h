#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <memory>

namespace StandardAssets {

/// The loading screen of scene 0: shows the edition's picture, loads the game scene in the background and
/// hands over through the screen fade once the load is ready and nothing else is pending.
class LoadScript : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> ardune; // picture of each edition
    engine::Ref<engine::SceneObject> tavrol;
    engine::Ref<engine::SceneObject> quimsel;
    engine::Ref<engine::SceneObject> pelsker;
    /// Operations that must end before the hand-over: start-up, an open privacy dialog, a running fade.
    /// Zero or less means nothing is pending.
    inline static int32_t maxOperation = 0;
    inline static float loadProgress = 0.0f; // 0..1, for the loading bar
    bool startLoad = false;                  // loading and not yet handed over
    std::shared_ptr<engine::AsyncOperation> asyncLoad;

    void StartLoad();
    void Load();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnEditorChange() override {}

private:
    void SetVersion();
    engine::Routine LoadRoutine();
};

} // namespace StandardAssets
