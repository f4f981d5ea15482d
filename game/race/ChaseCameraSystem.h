#pragma once

#include "engine/core/System.h"

/// Runs the chase camera's step where it sees the cars' final poses: in the animation phase after the
/// spline followers have moved the cars (once per frame), or after each physics step once the cars fly
/// as bodies (CameraScript::normalUpdate false). Made by the first CameraScript; idle without one.
class ChaseCameraSystem : public engine::System
{
public:
    int Order() const override { return 1000; } // after the followers (0) and audio (100)
    void Animate() override;
    void AfterFixedStep() override; // after the physics world's (-100): poses and contacts are in
};
