#pragma once

#include <cstdlib>

namespace testsupport {

/// Whether this process was given a display to open windows on: a named X or Wayland display, or a
/// video driver asked for by name. Without one a window test skips; with one, a window that does not open
/// is a fault to report, never a reason to skip (a busy display turning a window away would otherwise let
/// the test pass without having run).
inline bool DisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

} // namespace testsupport
