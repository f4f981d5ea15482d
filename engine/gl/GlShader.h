#pragma once

#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine {

/// A linked GL program made from shader bodies written in the GL ES 3.0 dialect. The version line is
/// chosen at load: "#version 330 core" on desktop GL, "#version 300 es" plus a precision line on GL ES
/// (and so WebGL2). Keeps its sources, so it can be rebuilt after the context is lost.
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

    /// Compiles and links; on failure keeps no program and writes the compiler's log with the shader's name.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string* error);
    /// Forgets the GL object without deleting it (the context that owned it is gone).
    void Abandon();
    bool Valid() const { return program != 0; }
    void Use() const;
    GLuint Program() const { return program; }

    /// Uniform location by name, cached; -1 when the program has no such (active) uniform.
    GLint Uniform(const char* uniformName);

private:
    GLuint program = 0;
    std::map<std::string, GLint> uniforms; // lookup cache only
};

} // namespace engine
