#include "engine/gl/GlMotionBlur.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/PostProcessVolume.h"

namespace engine {
namespace {
// One triangle over the whole screen, made from the vertex index alone.
const char* const blurVertex = R"(
out vec2 vUv;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A point behind the previous camera (w not positive) gets no motion. A shift of 0.1 of the screen
// at shutter 0.5 blurs over 0.05; a shift of 0.2 would give 0.1 and is cut to 0.08. The taps are
// centred on the pixel: with 5 of them t runs -0.5, -0.25, 0, 0.25, 0.5.
const char* const blurFragment = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform mat4 uInverseViewProj;
uniform mat4 uPreviousViewProj;
uniform float uShutter;
layout(location = 0) out vec4 outColor;
// SAMPLES, the taps along the motion, is defined before this body: one program per count, so the loop has
// a fixed length (a software rasteriser runs a loop with a varying end to the longest one).
void main()
{
    float depth = texture(uDepth, vUv).r;
    vec4 world = uInverseViewProj * vec4(vUv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    world /= world.w;
    vec4 previous = uPreviousViewProj * world;
    vec2 before = previous.w > 0.0 ? previous.xy / previous.w * 0.5 + 0.5 : vUv;
    // The motion over the open shutter, capped so a camera cut does not smear the whole screen.
    vec2 motion = (vUv - before) * uShutter;
    float len = length(motion);
    if (len > 0.08)
        motion *= 0.08 / len;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i)
    {
        float t = SAMPLES == 1 ? 0.0 : float(i) / float(SAMPLES - 1) - 0.5;
        sum += texture(uColor, clamp(vUv + motion * t, 0.0, 1.0));
    }
    outColor = vec4((sum / float(SAMPLES)).rgb, 1.0);
}
)";
} // namespace

GlMotionBlur::~GlMotionBlur()
{
    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
}

bool GlMotionBlur::Init(std::string* /*error*/)
{
    // Programs are built on first use: the game's own scenes blur nothing, and a program the software
    // renderer keeps costs over a megabyte and time at start. One that does not compile is logged then and
    // the frame is shown unblurred.
    shaders.clear();
    glGenVertexArrays(1, &vao);
    return true;
}

GlShader* GlMotionBlur::Program(int taps)
{
    auto [slot, first] = shaders.try_emplace(taps);
    if (!first)
        return slot->second.get(); // nullptr when it did not build: not tried again every frame
    auto built = std::make_unique<GlShader>();
    std::string log;
    if (!built->Build("motion blur", blurVertex,
                      "#define SAMPLES " + std::to_string(taps) + "\n" + blurFragment, &log))
    {
        Log::Error("render", "motion blur (" + std::to_string(taps) + " taps): " + log);
        return nullptr;
    }
    slot->second = std::move(built);
    return slot->second.get();
}

void GlMotionBlur::Abandon()
{
    for (auto& [taps, shader] : shaders)
        if (shader)
            shader->Abandon();
    shaders.clear();
    vao = 0;
}

bool GlMotionBlur::Apply(GLuint colorTexture, GLuint depthTexture, const glm::mat4& viewProjection,
                         const glm::mat4& previousViewProjection, float shutter, int samples)
{
    // 0 (or less) asks for the effect's own default, not for a single tap that would show no blur.
    const int taps =
        std::clamp(samples > 0 ? samples : PostProcessVolume::MotionBlur::defaultSampleCount, 1, maxSamples);
    GlShader* program = Program(taps);
    if (!program)
        return false;
    GlShader& shader = *program;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    shader.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glUniform1i(shader.Uniform("uColor"), 0);
    glUniform1i(shader.Uniform("uDepth"), 1);
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(shader.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniformMatrix4fv(shader.Uniform("uPreviousViewProj"), 1, GL_FALSE,
                       glm::value_ptr(previousViewProjection));
    glUniform1f(shader.Uniform("uShutter"), std::clamp(shutter, 0.0f, 1.0f));
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace engine
