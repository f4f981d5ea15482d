#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

/// The glowing marker of the first level: while `activ`, its emission pulses from black to half grey
/// and back every 0.8 s. The road drawing switches it on and, with SetOFF, off.
class LeuchtScript : public engine::Component
{
public:
    inline static LeuchtScript* scr = nullptr;           // this scene's glow
    std::vector<std::shared_ptr<engine::Material>> mats; // this object's own copies of its materials
    bool activ = false;                                  // blinking on

    /// Stops the blinking and turns the glow black; the pulse picks up where it was when switched on again.
    void SetOFF();

    float Intensity() const { return ins; }

protected:
    void OnCreate() override { scr = this; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override
    {
        if (scr == this)
            scr = nullptr;
    }

private:
    void SetEmission(float level);

    float ins = 0.0f; // glow level, 0..0.5
    bool bl = false;  // false: rising towards 0.5; true: falling towards 0
};
