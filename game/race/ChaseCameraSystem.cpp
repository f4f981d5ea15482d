/*
 * Steps the chase camera from one of two hooks, which test normalUpdate in opposite senses so that
 * for a given value only one acts, each with its own loop's time step; a missing or disabled
 * camera is skipped.
 */
#include "game/race/ChaseCameraSystem.h"

#include "engine/scene/Engine.h"
#include "game/race/CameraScript.h"

void ChaseCameraSystem::Animate()
{
    CameraScript* camera = CameraScript::scr;
    if (camera && camera->IsActiveAndEnabled() && camera->normalUpdate)
        engine::Scene::CallHook(*camera, "CameraStep",
                                [&] { camera->Step(engine::Engine::Current().time.deltaTime); });
}

void ChaseCameraSystem::AfterFixedStep()
{
    CameraScript* camera = CameraScript::scr;
    if (camera && camera->IsActiveAndEnabled() && !camera->normalUpdate)
        engine::Scene::CallHook(*camera, "CameraStep",
                                [&] { camera->Step(engine::Engine::Current().time.fixedDeltaTime); });
}
