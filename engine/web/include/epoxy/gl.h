#pragma once

// The browser build's answer to the renderer's <epoxy/gl.h>: WebGL 2 is GL ES 3.0, whose functions
// emscripten links directly, so no loader is needed and the context is never desktop GL.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl()
{
    return false;
}
