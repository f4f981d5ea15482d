/*
 * Answers the game's device requests through SDL. Vibrate and PlayHaptic both go through Rumble,
 * which opens the haptic device on first use; it then stays open until the destructor closes it.
 */
#include "engine/sdl/SdlServices.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "generated/Version.h"

namespace engine {

SdlServices::SdlServices(std::string dataDir) : dataPath(std::move(dataDir))
{
    // A lone separator stays, since an empty path means nothing is saved: "saves//" becomes
    // "saves", but "/" is kept.
    while (dataPath.size() > 1 && (dataPath.back() == '/' || dataPath.back() == '\\'))
        dataPath.pop_back();
}

SdlServices::~SdlServices()
{
    if (haptic)
        SDL_HapticClose(haptic);
}

std::string SdlServices::Version() const
{
    return VELKORIS_VERSION;
}

void SdlServices::OpenURL(const std::string& url)
{
    // SDL hands the address to the platform's opener directly; no shell parses it.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("app", "cannot open " + url + ": " + SDL_GetError());
}

RuntimePlatform SdlServices::Platform() const
{
    const std::string name = SDL_GetPlatform();
    if (name == "Android")
        return RuntimePlatform::Android;
    if (name == "iOS")
        return RuntimePlatform::IPhone;
    // Desktop names such as "Linux" or "Windows" end up here.
    return RuntimePlatform::Other;
}

int SdlServices::SystemMemoryMB() const
{
    return SDL_GetSystemRAM();
}

void SdlServices::Rumble(float strength, unsigned int milliseconds)
{
    if (!hapticTried)
    {
        // Set before the attempt, so a failed one is not repeated at every rumble.
        hapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0)
        {
            haptic = SDL_HapticOpen(0);
            if (haptic && SDL_HapticRumbleInit(haptic) != 0)
            {
                // A device without simple rumble is given up; the null pointer makes later calls
                // do nothing and keeps the destructor from closing it again.
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
    if (haptic)
        SDL_HapticRumblePlay(haptic, strength, milliseconds);
}

void SdlServices::Vibrate()
{
    Rumble(0.8f, 400);
}

// Stronger kinds also last longer; strength runs from 0 to 1.
void SdlServices::PlayHaptic(HapticKind kind)
{
    switch (kind)
    {
    case HapticKind::LightImpact:
        Rumble(0.3f, 20);
        break;
    case HapticKind::MediumImpact:
        Rumble(0.6f, 40);
        break;
    case HapticKind::Failure:
        Rumble(1.0f, 150);
        break;
    }
}

} // namespace engine
