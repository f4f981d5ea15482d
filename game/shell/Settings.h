#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace StandardAssets {

/// Race tuning (not Config::Settings). The statics are read by the race; the component, placed in the game
/// scene, only fits the lateral bound to the environment when it is created.
class Settings : public engine::Component
{
public:
    inline static float drawDistance = 1.0f; // world units between two committed road points
    inline static int32_t carSpeed = 10;     // base target speed of a car
    inline static int32_t carModels = 0;     // car model set: 0, 1, anything else the third
    inline static float sens = 0.04f;        // draw point movement per pixel of drag
    inline static int32_t env = 0;           // environment set of the race set-up
    inline static int32_t maxLeftRight = 9;  // |x| bound of the draw point, world units

    /// The environment's lateral bound: the wide environment 1 allows 50, every other one 9.
    static int32_t MaxLeftRightFor(int32_t environment) { return environment == 1 ? 50 : 9; }

protected:
    void OnCreate() override { maxLeftRight = MaxLeftRightFor(env); }
};

} // namespace StandardAssets
