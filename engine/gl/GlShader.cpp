/*
 * Turns vertex and fragment source into a linked GL program in two steps, so that a caller can do
 * other work while the driver compiles. Start issues the compiles and the link and parks the
 * handles as pending; Ready polls without blocking where parallel compile is on; Finish collects
 * the result and either promotes the pending program to the usable one or gathers the log. Build
 * runs both steps at once. Uniform locations are cached by name until the next Start or Abandon.
 */
#include "engine/gl/GlShader.h"

#include <optional>
#include <string>
#include <vector>

// KHR_parallel_shader_compile's question; the GL ES 3.0 headers of the browser build lack it.
#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif

namespace engine {
namespace {
// Returns the shader without asking for its status, since that question could wait for the
// compile; Finish asks through CompileFailure, and only after a failed link.
GLuint Compile(GLenum stage, const std::string& source)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compile log of a shader that failed; nothing for one that compiled.
std::optional<std::string> CompileFailure(GLuint shader)
{
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return std::nullopt;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so a log length of 0 still gives a valid empty string.
    std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    return std::string(buffer.data());
}
// One switch for all GlShader objects.
bool parallelCompile = false;
} // namespace

GlShader::~GlShader()
{
    if (program != 0)
        glDeleteProgram(program);
    DeletePending();
}

void GlShader::SetParallelCompile(bool on)
{
    parallelCompile = on;
}

bool GlShader::ParallelCompile()
{
    return parallelCompile;
}

std::string GlShader::Preamble(bool gles)
{
    // GLSL ES fragment shaders have no default precision for float, and neither stage has one for
    // sampler2DShadow. The #version line must come first, so the bodies passed to Start carry
    // none.
    if (gles)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool GlShader::ContextIsGles()
{
    return !epoxy_is_desktop_gl();
}

bool GlShader::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     std::string* error)
{
    Start(name, vertexBody, fragmentBody);
    return Finish(error);
}

void GlShader::Start(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody)
{
    // The old program goes first, so a failed build leaves none to fall back on.
    if (program != 0)
        glDeleteProgram(program);
    program = 0;
    uniforms.clear();
    DeletePending();
    const std::string preamble = Preamble(ContextIsGles());
    // Both stages are compiled and linked before anything is asked back: each question waits for the GPU
    // (in a browser, for the GPU process), so the one answer needed when all is well is the link's.
    pendingVertex = Compile(GL_VERTEX_SHADER, preamble + std::string(vertexBody));
    pendingFragment = Compile(GL_FRAGMENT_SHADER, preamble + std::string(fragmentBody));
    pending = glCreateProgram();
    glAttachShader(pending, pendingVertex);
    glAttachShader(pending, pendingFragment);
    glLinkProgram(pending);
    pendingName = name;
}

bool GlShader::Ready() const
{
    // True also when nothing is pending or the driver can't be polled: the caller then goes on to
    // Finish, which may block.
    if (pending == 0 || !parallelCompile)
        return true;
    GLint done = GL_FALSE;
    glGetProgramiv(pending, GL_COMPLETION_STATUS_KHR, &done);
    return done == GL_TRUE;
}

bool GlShader::Finish(std::string* error)
{
    if (pending == 0)
    {
        if (program == 0 && error)
            *error = "no program was started";
        // A repeated call after a successful Finish gives true again.
        return program != 0;
    }
    const GLuint linked = pending;
    const GLuint vs = pendingVertex, fs = pendingFragment;
    const std::string name = pendingName;
    // Cleared before the outcome is known; from here the locals own the handles, and each path
    // below deletes or promotes them.
    pending = pendingVertex = pendingFragment = 0;
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::string why;
        if (const std::optional<std::string> vertexLog = CompileFailure(vs))
            why = name + " (vertex): " + *vertexLog;
        else if (const std::optional<std::string> fragmentLog = CompileFailure(fs))
            why = name + " (fragment): " + *fragmentLog;
        else
        {
            GLint length = 0;
            glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
            glGetProgramInfoLog(linked, length, nullptr, buffer.data());
            why = name + " (link): " + buffer.data();
        }
        glDeleteShader(vs);
        glDeleteShader(fs);
        glDeleteProgram(linked);
        if (error)
            *error = why;
        return false;
    }
    // Still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    program = linked;
    return true;
}

void GlShader::DeletePending()
{
    if (pending == 0)
        return;
    glDeleteShader(pendingVertex);
    glDeleteShader(pendingFragment);
    glDeleteProgram(pending);
    pending = pendingVertex = pendingFragment = 0;
}

// Drops the handles without any GL call, so the destructor then deletes nothing.
void GlShader::Abandon()
{
    program = 0;
    pending = pendingVertex = pendingFragment = 0;
    uniforms.clear();
}

void GlShader::Use() const
{
    glUseProgram(program);
}

GLint GlShader::Uniform(const char* uniformName)
{
    auto it = uniforms.find(uniformName);
    if (it != uniforms.end())
        return it->second;
    // A name not found is cached as -1 too, which glUniform calls ignore. Ask after Finish: a -1
    // stored while the link is pending would stay.
    const GLint location = program != 0 ? glGetUniformLocation(program, uniformName) : -1;
    uniforms.emplace(uniformName, location);
    return location;
}

} // namespace engine
