#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace StandardAssets {

/// The screen fade on a full-screen image: fades in from opaque whenever it is enabled, and fades out to
/// opaque on request, running goEvent once the screen is covered. A running fade is one pending operation
/// of the loading screen.
class Fade : public engine::Component
{
public:
    inline static Fade* scr = nullptr; // the newest enabled fade
    engine::Ref<engine::Image> image;  // the image on this object
    engine::Color color;               // the image's colour at the fade's start, current alpha
    bool fadeTo0 = true;               // opaque to clear (true) or clear to opaque
    engine::Event<> goEvent;           // runs when a fade to opaque completes
    bool animate = false;              // a fade is running
    float alpha = 0.0f;

    /// true: from opaque to clear; false: from clear to opaque. Replaces a running fade.
    void StartFade(bool fade);

protected:
    void OnEnable() override { Init(); }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Init();
    uint64_t fadeCount = 0; // fades started; tells a restart from inside goEvent
};

} // namespace StandardAssets
