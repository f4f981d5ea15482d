#pragma once

#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine {

/// A linked GL program made from shader bodies written in the GL ES 3.0 dialect. The version line is
/// chosen at load: "#version 330 core" on desktop GL, "#version 300 es" plus a precision line on GL ES
/// (and so WebGL2). Keeps its sources, so it can be rebuilt after the context is lost.
///
/// A build can also be split in two: Start hands both stages and the link to the driver without asking
/// anything back, Finish reads the outcome. Each question waits for the driver to have done the work (in a
/// browser, for the GPU process). Where the context compiles in parallel and says when a program is done
/// (KHR_parallel_shader_compile, which the platform switches on and reports with SetParallelCompile), a
/// caller starts what it needs, asks Ready frame after frame, and finishes once it is true: the compile
/// never holds a frame up. Without it Ready is always true and Finish waits, as Build does.
class GlShader
{
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// The first lines put before every shader body for the running context.
    static std::string Preamble(bool gles);
    /// True when the current context is GL ES (decided by epoxy).
    static bool ContextIsGles();
    /// Whether the current context compiles programs in parallel and answers GL_COMPLETION_STATUS_KHR.
    /// Off by default; the platform sets it for its context.
    static void SetParallelCompile(bool on);
    static bool ParallelCompile();

    /// Compiles and links; on failure keeps no program and writes the compiler's log with the shader's name.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string* error);
    /// The first half of Build: compiles and links, asking nothing back. Forgets any program held.
    void Start(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    /// Started and not yet finished.
    bool Pending() const { return pending != 0; }
    /// Finish would not wait: nothing pending, no parallel compile, or the context says it is done.
    bool Ready() const;
    /// The second half of Build: the program, or false with the log as Build writes it. True when
    /// nothing is pending and a program is held.
    bool Finish(std::string* error);
    /// Forgets the GL objects without deleting them (the context that owned them is gone).
    void Abandon();
    bool Valid() const { return program != 0; }
    void Use() const;
    GLuint Program() const { return program; }

    /// Uniform location by name, cached; -1 when the program has no such (active) uniform.
    GLint Uniform(const char* uniformName);

private:
    void DeletePending();

    GLuint program = 0;
    GLuint pending = 0; // a program started and not yet finished
    GLuint pendingVertex = 0, pendingFragment = 0;
    std::string pendingName;
    std::map<std::string, GLint> uniforms; // lookup cache only
};

} // namespace engine
