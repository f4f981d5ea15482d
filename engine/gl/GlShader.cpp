#include "engine/gl/GlShader.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {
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
    std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    return std::string(buffer.data());
}
} // namespace

GlShader::~GlShader()
{
    if (program != 0)
        glDeleteProgram(program);
}

std::string GlShader::Preamble(bool gles)
{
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
    if (program != 0)
        glDeleteProgram(program);
    program = 0;
    uniforms.clear();
    const std::string preamble = Preamble(ContextIsGles());
    // Both stages are compiled and linked before anything is asked back: each question waits for the GPU
    // (in a browser, for the GPU process), so the one answer needed when all is well is the link's.
    GLuint vs = Compile(GL_VERTEX_SHADER, preamble + std::string(vertexBody));
    GLuint fs = Compile(GL_FRAGMENT_SHADER, preamble + std::string(fragmentBody));
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::string why;
        if (const std::optional<std::string> vertexLog = CompileFailure(vs))
            why = std::string(name) + " (vertex): " + *vertexLog;
        else if (const std::optional<std::string> fragmentLog = CompileFailure(fs))
            why = std::string(name) + " (fragment): " + *fragmentLog;
        else
        {
            GLint length = 0;
            glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
            glGetProgramInfoLog(linked, length, nullptr, buffer.data());
            why = std::string(name) + " (link): " + buffer.data();
        }
        glDeleteShader(vs);
        glDeleteShader(fs);
        glDeleteProgram(linked);
        if (error)
            *error = why;
        return false;
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    program = linked;
    return true;
}

void GlShader::Abandon()
{
    program = 0;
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
    const GLint location = program != 0 ? glGetUniformLocation(program, uniformName) : -1;
    uniforms.emplace(uniformName, location);
    return location;
}

} // namespace engine
