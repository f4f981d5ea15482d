#pragma once

#include <string>

#include "engine/sdl/SdlPlatform.h"

namespace testsupport {

/// An off-screen game window for the window tests: hidden, unpaced, silent, never paused by another
/// window taking the focus, and game time as at 60 fps however fast it draws.
inline engine::SdlPlatformDef TestWindowDef(const std::string& dataDir)
{
    engine::SdlPlatformDef def;
    def.dataDir = dataDir;
    def.visible = false;
    def.pace = false;
    def.audio = false;
    def.pauseOnFocusLoss = false;
    def.frameSeconds = 1.0 / 60.0;
    return def;
}

} // namespace testsupport
