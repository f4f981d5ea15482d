/*
 * Compiles a vertex and a fragment body behind a version preamble chosen for the current context,
 * links them into one GL program and looks up its uniforms by name. Build replaces the program
 * held so far, and a failed Build leaves none. Use and Uniform work on whatever the last Build
 * left, and each successful Build starts with an empty location cache.
 */
#include "engine/gl/GlShader.h"

#include <vector>

namespace engine {
namespace {
// Returns 0 on failure, with the driver's message in `log`; on success the caller owns the shader
// and `log` is untouched.
GLuint Compile(GLenum stage, const std::string& source, std::string& log)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
}
} // namespace

GlShader::~GlShader()
{
    if (program != 0)
        glDeleteProgram(program);
}

// Goes first in the source because GLSL wants #version ahead of any other code, so the bodies must
// not bring their own. GLES has no default precision for sampler2DShadow.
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
    // Zeroed before compiling, so an early return cannot leave a deleted id for the destructor to
    // delete again.
    program = 0;
    uniforms.clear();
    const std::string preamble = Preamble(ContextIsGles());
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, preamble + std::string(vertexBody), log);
    if (vs == 0)
    {
        if (error)
            *error = std::string(name) + " (vertex): " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, preamble + std::string(fragmentBody), log);
    if (fs == 0)
    {
        glDeleteShader(vs);
        if (error)
            *error = std::string(name) + " (fragment): " + log;
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // Attached shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(linked, length, nullptr, buffer.data());
        glDeleteProgram(linked);
        if (error)
            *error = std::string(name) + " (link): " + buffer.data();
        return false;
    }
    program = linked;
    return true;
}

// Forgets the id without any GL call, so the destructor then deletes nothing.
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
    // Misses are cached too: -1 is stored, and glUniform calls ignore that location.
    uniforms.emplace(uniformName, location);
    return location;
}

} // namespace engine
