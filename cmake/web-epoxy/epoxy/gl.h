#pragma once

// The browser build's answer to the renderer's <epoxy/gl.h>: WebGL 2 is GL ES 3.0, whose functions
// emscripten links directly, so no loader is needed and the context is never desktop GL.
#include <GLES3/gl3.h>

#include <cstring>

inline bool epoxy_is_desktop_gl()
{
    return false;
}

/// Ten times the version, as epoxy counts it: WebGL 2 is GL ES 3.0.
inline int epoxy_gl_version()
{
    return 30;
}

inline bool epoxy_has_gl_extension(const char* name)
{
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
    {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0)
            return true;
    }
    return false;
}
