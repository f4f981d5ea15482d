/*
 * Turns live particles into camera-facing squares and blends them over the scene, with one draw
 * call per effect. Init builds the program and the vertex layout and has to succeed before Render.
 * Render sorts the effects far to near, writes all their vertices into one shared buffer,
 * remembers where each effect begins, then draws range by range, switching texture and blend mode
 * in between. Sign hashes the same effects for the frame signature, so its filter and Render's
 * must stay alike. After Abandon the GL names are zero and Init has to run again.
 */
#include "engine/gl/GlParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/scene/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// All vertices of a particle carry the same centre; the shader pushes each one out along
// world-space axes. With aSize 1, corner (1, -1) lands at centre + right - up.
const char* const particleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPos;
uniform int uFacePosition;
out vec4 vColor;
out vec2 vUv;
void main()
{
    vec3 right = uRight;
    vec3 up = uUp;
    if (uFacePosition != 0)
    {
        // Face the camera's position rather than its plane: no stretching at the screen's edges.
        vec3 toCamera = normalize(uCameraPos - aCentre);
        right = normalize(cross(uUp, toCamera));
        up = cross(toCamera, right);
    }
    vec3 world = aCentre + (right * aCorner.x + up * aCorner.y) * aSize;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const particleFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main()
{
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a <= 0.0)
        discard;
    outColor = c;
}
)";
} // namespace

GlParticleRenderer::~GlParticleRenderer()
{
    // Init makes both names together, so one test covers them; the dot is made later, on demand,
    // and has its own.
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
    }
    if (dot != 0)
        glDeleteTextures(1, &dot);
}

bool GlParticleRenderer::Init(std::string* error)
{
    if (!shader.Build("particles", particleVertex, particleFragment, error))
        return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The indices match the layout locations in the vertex shader. Each pointer call records the
    // buffer bound at that moment, so vbo must be bound first.
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, centre));
    attrib(1, 2, offsetof(Vertex, corner));
    attrib(2, 1, offsetof(Vertex, size));
    attrib(3, 4, offsetof(Vertex, color));
    attrib(4, 2, offsetof(Vertex, uv));
    glBindVertexArray(0);
    return true;
}

void GlParticleRenderer::Abandon()
{
    // The names died with the context, so they are dropped, not deleted. Zeroing vboBytes makes
    // the next Render allocate storage again; otherwise it could write into a new buffer that has
    // none.
    shader.Abandon();
    vao = vbo = dot = 0;
    vboBytes = 0;
}

GLuint GlParticleRenderer::DotTexture()
{
    if (dot != 0)
        return dot;
    // A white disc whose alpha falls off smoothly to the rim.
    constexpr int size = 64;
    std::vector<unsigned char> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            unsigned char* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // Smoothstep from rim to centre: at r = 0.75, a is 0.25 and the alpha is 0.0625 * 2.5
            // * 255, rounded to 40. The corners lie beyond r = 1 and clamp to 0.
            p[3] = static_cast<unsigned char>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    glGenTextures(1, &dot);
    glBindTexture(GL_TEXTURE_2D, dot);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return dot;
}

void GlParticleRenderer::Sign(Engine& engine, FrameSignature& signature) const
{
    signature.Add(engine.GetSystem<QualitySettings>().billboardsFaceCameraPosition);
    for (ParticleSystem* ps : engine.scene.FindObjectsOfType<ParticleSystem>())
    {
        if (!ps->Enabled() || ps->IsDestroyed() || ps->ParticleCount() == 0)
            continue;
        signature.Add(ps);
        // Render sorts by this position, so moving an effect can change the picture even if its
        // particles stay put.
        signature.Add(ps->GetTransform().Position());
        signature.Add(ps->additive);
        signature.Keep(ps->texture);
        // Keep hashes just the address; the version catches new content in the same texture
        // object.
        if (ps->texture)
            signature.Add(ps->texture->version);
        for (const Particle& p : ps->Particles())
        {
            signature.Add(p.position);
            signature.Add(p.size);
            signature.Add(p.color);
        }
    }
}

void GlParticleRenderer::Render(Engine& engine, const Camera& camera, const glm::mat4& viewProjection)
{
    drawn = 0;
    struct Effect
    {
        ParticleSystem* system;
        float distance;
    };
    const glm::vec3 eye = camera.GetTransform().Position();
    std::vector<Effect> effects;
    for (ParticleSystem* ps : engine.scene.FindObjectsOfType<ParticleSystem>())
        if (ps->Enabled() && !ps->IsDestroyed() && ps->ParticleCount() > 0)
            effects.push_back({ps, glm::length(ps->GetTransform().Position() - eye)});
    if (effects.empty())
        return;
    // Nearer effects must blend over farther ones. The sort is stable, so effects at equal
    // distance keep the order they were found in.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const Effect& a, const Effect& b) { return a.distance > b.distance; });

    const glm::quat rot = camera.GetTransform().Rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);
    const glm::vec3 up = rot * glm::vec3(0, 1, 0);
    shader.Use();
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(shader.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(shader.Uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(shader.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform1i(shader.Uniform("uFacePosition"),
                engine.GetSystem<QualitySettings>().billboardsFaceCameraPosition ? 1 : 0);
    glUniform1i(shader.Uniform("uTexture"), 0);
    glEnable(GL_DEPTH_TEST);
    // Nearer opaque surfaces still hide particles, but particles do not cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glActiveTexture(GL_TEXTURE0);
    // Every effect's quads in one buffer, written in place (grown when a frame needs more): a buffer made
    // anew for each effect each frame is memory the driver takes fresh every frame.
    vertices.clear();
    std::vector<size_t> firsts;
    firsts.reserve(effects.size() + 1);
    for (const Effect& e : effects)
    {
        // Two effects of 3 and 2 particles give firsts 0, 18, 30: six vertices per particle, and
        // the last entry closes the final range.
        firsts.push_back(vertices.size());
        for (const Particle& p : e.system->Particles())
        {
            const float half = p.size * 0.5f;
            const float cx[4] = {-1, 1, 1, -1};
            const float cy[4] = {-1, -1, 1, 1};
            Vertex q[4];
            for (int i = 0; i < 4; ++i)
                q[i] = Vertex{{p.position.x, p.position.y, p.position.z},
                              {cx[i], cy[i]},
                              half,
                              {p.color.r, p.color.g, p.color.b, p.color.a},
                              {(cx[i] + 1) * 0.5f, (cy[i] + 1) * 0.5f}};
            for (int i : {0, 1, 2, 0, 2, 3})
                vertices.push_back(q[i]);
        }
    }
    firsts.push_back(vertices.size());
    const size_t bytes = vertices.size() * sizeof(Vertex);
    if (bytes > vboBytes)
    {
        // A vertex is 48 bytes, so a particle takes 288. Going from 100 particles to 110 needs
        // 31680 bytes against 28800; the buffer doubles to 57600, and small rises do not
        // reallocate every frame.
        vboBytes = std::max(bytes, vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    for (size_t k = 0; k < effects.size(); ++k)
    {
        const Effect& e = effects[k];
        const GLuint tex = e.system->texture ? textures.Get(e.system->texture) : DotTexture();
        glBindTexture(GL_TEXTURE_2D, tex);
        // Additive effects add to the colour and leave the target's alpha alone. The other mode
        // covers what lies behind: alpha 0.25 over 0.5 gives 0.625.
        if (e.system->additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firsts[k]), static_cast<GLsizei>(firsts[k + 1] - firsts[k]));
        drawn += e.system->ParticleCount();
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would keep the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine
