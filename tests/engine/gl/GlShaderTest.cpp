// A program's build in one call and in two halves (started, then finished once ready): the same outcome,
// the same error texts naming the failing stage, and nothing kept of a program that failed. Runs in a
// hidden window for its GL context (test.sh starts a virtual display).
#include <string>

#include <gtest/gtest.h>

#include "engine/gl/GlShader.h"
#include "support/TestWindow.h"

namespace {

const char* const vertexOk = "layout(location = 0) in vec3 aPos;\n"
                             "out vec3 vColor;\n"
                             "void main() { vColor = aPos; gl_Position = vec4(aPos, 1.0); }\n";
const char* const fragmentOk = "in vec3 vColor;\n"
                               "uniform vec4 uTint;\n"
                               "out vec4 fragColor;\n"
                               "void main() { fragColor = vec4(vColor, 1.0) * uTint; }\n";

struct Broken
{
    const char* what;
    const char* vertex;
    const char* fragment;
    const char* stage; // as the error names it
};

const Broken brokenCases[] = {
    {"vertex syntax", "void main() { gl_Position = vec4(1.0) }\n", fragmentOk, "lit (vertex): "},
    {"fragment type", vertexOk, "out vec4 fragColor;\nvoid main() { fragColor = 1; }\n", "lit (fragment): "},
    // Each stage compiles alone; only the link sees that the two disagree on what they pass.
    {"link", "out vec2 vColor;\nvoid main() { vColor = vec2(1.0); gl_Position = vec4(0.0); }\n",
     "in vec3 vColor;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(vColor, 1.0); }\n",
     "lit (link): "},
};

class GlShaderTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        if (!Open())
            return;
        // Where the context compiles in parallel, the two halves ask it whether a program is done.
        parallel = epoxy_has_gl_extension("GL_KHR_parallel_shader_compile");
        engine::GlShader::SetParallelCompile(parallel);
    }
    void TearDown() override
    {
        engine::GlShader::SetParallelCompile(false);
        WindowTest::TearDown();
    }

    // Start, then ask until it is ready (as a renderer does frame after frame), then finish.
    static bool InHalves(engine::GlShader& shader, const char* vertex, const char* fragment,
                         std::string* error)
    {
        shader.Start("lit", vertex, fragment);
        EXPECT_TRUE(shader.Pending());
        for (int tries = 0; !shader.Ready(); ++tries)
        {
            if (tries > 100000)
            {
                ADD_FAILURE() << "the program never became ready";
                return false;
            }
        }
        return shader.Finish(error);
    }

    bool parallel = false;
};

TEST_F(GlShaderTest, ABrokenProgramNamesItsStageWhetherBuiltAtOnceOrInHalves)
{
    if (!eng)
        return;
    for (const Broken& c : brokenCases)
    {
        SCOPED_TRACE(std::string(c.what) + (parallel ? " (parallel compile)" : ""));
        engine::GlShader atOnce;
        std::string onceError;
        EXPECT_FALSE(atOnce.Build("lit", c.vertex, c.fragment, &onceError));
        EXPECT_EQ(onceError.rfind(c.stage, 0), 0u) << onceError;
        EXPECT_FALSE(atOnce.Valid());

        engine::GlShader halves;
        std::string halvesError;
        EXPECT_FALSE(InHalves(halves, c.vertex, c.fragment, &halvesError));
        EXPECT_EQ(halvesError, onceError);
        EXPECT_FALSE(halves.Valid());
        EXPECT_FALSE(halves.Pending());
        // Asking again after the failure starts nothing anew and still says there is no program.
        std::string again;
        EXPECT_FALSE(halves.Finish(&again));
        EXPECT_FALSE(again.empty());
    }
}

TEST_F(GlShaderTest, AProgramFinishedInHalvesIsUsableAndAFreshStartReplacesIt)
{
    if (!eng)
        return;
    engine::GlShader shader;
    std::string error;
    ASSERT_TRUE(InHalves(shader, vertexOk, fragmentOk, &error)) << error;
    EXPECT_TRUE(shader.Valid());
    EXPECT_FALSE(shader.Pending());
    EXPECT_TRUE(shader.Ready());
    EXPECT_GE(shader.Uniform("uTint"), 0);
    shader.Use();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glUseProgram(0); // a program in use outlives its deletion

    // A start forgets the program held (and its uniform cache) until the new one is finished.
    const GLuint first = shader.Program();
    shader.Start("lit", "void main() { gl_Position = vec4(1.0) }\n", fragmentOk);
    EXPECT_FALSE(shader.Valid());
    EXPECT_TRUE(shader.Pending());
    EXPECT_FALSE(shader.Finish(&error));
    EXPECT_FALSE(shader.Valid());
    EXPECT_FALSE(glIsProgram(first));
    EXPECT_EQ(shader.Uniform("uTint"), -1);

    // Nothing started: nothing to finish.
    engine::GlShader idle;
    EXPECT_TRUE(idle.Ready());
    std::string none;
    EXPECT_FALSE(idle.Finish(&none));
    EXPECT_FALSE(none.empty());
}

} // namespace
