#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

/// The tutorial glow of the first level: its emission blinks while the player draws.
class LeuchtScript : public engine::Component
{
public:
    inline static LeuchtScript* scr = nullptr;
    std::vector<std::shared_ptr<engine::Material>> mats; // this object's own material copies
    bool activ = false;                                   // blinking is on

    /// Stops the blinking and turns the glow black.
    void SetOFF();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float ins = 0.0f; // glow level, 0..0.5
    bool bl = false;  // falling (true) or rising
};
