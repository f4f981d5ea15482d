// The floor the browser build's figures are held against: the least a WebGL 2 page of the same shape
// does to show frames. The game's own index.html loads it as velkoris.js; every animation frame clears
// the canvas's backing store (at the size the page gives it) to one colour, nothing more. Built with the
// same compiler at -O2 (cmake/Web.cmake), served from build/web-floor/, read by bench/web_load.py.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {
int frames = 0;

void Frame(void*)
{
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    glViewport(0, 0, w, h);
    const float t = static_cast<float>(frames % 120) / 120.0f;
    glClearColor(0.1f + 0.2f * t, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (frames++ == 0)
        EM_ASM({
            if (Module.velkorisReport) {
                Module.velkorisReport("first-frame", "");
                Module.velkorisReport("menu", "");
            }
        });
}
} // namespace

int main()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0)
    {
        std::fprintf(stderr, "velkoris_floor: no WebGL 2\n");
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return 0;
}
