// The floor the game's window figures are held against: the least an SDL + GL program does to show
// frames. A 720 x 1280 window, a GL 3.3 core context, then every frame a clear, one quad and a swap,
// paced by sleeping to the given rate. Writes the same frame trace as the game (VELKORIS_FRAME_TRACE),
// so bench/startup.sh reads both alike.
//
//   velkoris_floor [--frames N] [--fps F]      F 0: as fast as it goes (default 60)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {
// Positions are already in clip space, so no matrix or uniform has to be set.
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* const fragmentSource = R"(#version 330 core
out vec4 outColor;
void main() { outColor = vec4(0.9, 0.5, 0.1, 1.0); }
)";

// The null length array tells GL that the source ends at its terminating zero.
GLuint Compile(GLenum type, const char* source)
{
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Wall-clock time, which can be compared with times taken in other processes; pacing uses the
// steady clock instead. 2 s and 5 ns become 2000000005.
long long RealtimeNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
} // namespace

int main(int argc, char** argv)
{
    long frames = 0;
    double fps = 60.0;
    // Options are read in pairs. An unknown pair is skipped and a last option without a value is
    // ignored: "--frames 10 --fps" leaves fps at 60.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fps") == 0)
            fps = std::atof(argv[i + 1]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "velkoris_floor: %s\n", SDL_GetError());
        return 1;
    }
    // These have to be set before the window is created, because SDL chooses the pixel format and
    // context from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // Stays null if the window failed as well, so the one check below covers both.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "velkoris_floor: %s\n", SDL_GetError());
        return 1;
    }
    // Swaps do not wait for the display, which leaves the sleep at the end of the loop as the only
    // pacing.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    // Strip order: bottom left, bottom right, top left, top right. It covers the middle half of
    // the window each way.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    // A core profile needs a bound vertex array before attributes can be set; it then remembers
    // the buffer and layout.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);

    FILE* trace = nullptr;
    if (const char* path = std::getenv("VELKORIS_FRAME_TRACE"); path && *path)
        trace = std::fopen(path, "w");

    // A rate of zero or less gives a zero period, avoiding the division, and the loop then skips
    // its sleep.
    const auto period = std::chrono::duration<double>(fps > 0.0 ? 1.0 / fps : 0.0);
    bool quit = false;
    for (long frame = 0; !quit && (frames <= 0 || frame < frames); ++frame)
    {
        // Taken before the work, so the sleep fills only what is left: at 60 fps, 5 ms of work
        // leaves about 11.7 ms. After an overrun the next frame counts from its own start and does
        // not catch up.
        const auto start = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            quit = quit || e.type == SDL_QUIT;
        // Asked every frame, since the drawable can differ from the window's size and can change.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        // Stamped once the swap call has returned.
        if (trace)
            std::fprintf(trace, "%lld %ld 1 0\n", RealtimeNs(), frame);
        if (fps > 0.0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period));
    }
    if (trace)
        std::fclose(trace);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
