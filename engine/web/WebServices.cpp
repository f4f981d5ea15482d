#include "engine/web/WebServices.h"

#include <emscripten.h>

#include "generated/Version.h"

// clang-format off
EM_JS(void, velkoris_open_url, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank");
    if (w) w.opener = null; // the new tab cannot reach back into the game's page
    else console.warn("the browser blocked the new tab for " + UTF8ToString(url));
});
EM_JS(void, velkoris_vibrate, (int ms), {
    if (typeof navigator.vibrate !== "function") return;
    // Before the player's first touch the browser refuses (and complains); the pulse is dropped instead.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(ms);
});
EM_JS(int, velkoris_platform, (), {
    const ua = navigator.userAgent || "";
    if (/iPhone|iPad|iPod/.test(ua)) return 1;
    if (/Android/.test(ua)) return 0;
    return 2;
});
EM_JS(int, velkoris_memory_mb, (), {
    // Chrome reports whole gigabytes (at most 8); other browsers nothing: assume a small phone.
    const gb = navigator.deviceMemory;
    return gb ? Math.round(gb * 1024) : 2048;
});
// clang-format on

namespace engine {

WebServices::WebServices(std::string path) : dataPath(std::move(path))
{
}

std::string WebServices::Version() const
{
    return VELKORIS_VERSION;
}

void WebServices::OpenURL(const std::string& url)
{
    velkoris_open_url(url.c_str());
}

RuntimePlatform WebServices::Platform() const
{
    switch (velkoris_platform())
    {
    case 0:
        return RuntimePlatform::Android;
    case 1:
        return RuntimePlatform::IPhone;
    default:
        return RuntimePlatform::Other;
    }
}

int WebServices::SystemMemoryMB() const
{
    return velkoris_memory_mb();
}

int WebServices::PulseMilliseconds(HapticKind kind)
{
    switch (kind)
    {
    case HapticKind::LightImpact:
        return 15;
    case HapticKind::MediumImpact:
        return 35;
    case HapticKind::Failure:
        return 120;
    }
    return 0;
}

void WebServices::Vibrate()
{
    velkoris_vibrate(400);
}

void WebServices::PlayHaptic(HapticKind kind)
{
    velkoris_vibrate(PulseMilliseconds(kind));
}

} // namespace engine
