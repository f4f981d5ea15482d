#include "engine/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
const char* const litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform float uVRepeat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = uVRepeat > 0.0 ? vec2(aUv.x, aUv.y * uVRepeat) : aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// One program per set of features in use (the defines before the body), so no pixel pays for a branch it
// does not take: a software rasteriser runs both sides of every branch, phones' GPUs pay for it too.
const char* const litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifndef UNLIT
uniform vec3 uAmbient;
uniform vec3 uSunDirection; // towards the light
uniform vec3 uSunColor;     // colour times intensity; zero without a sun
#endif
#if defined(HARD_SHADOWS) || defined(SOFT_SHADOWS)
#define SHADOWS
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowStrength;
uniform float uShadowBias;       // depth units
uniform float uShadowNormalBias; // world units
uniform float uShadowTexel;      // 1 / map size
uniform float uShadowDistance;
#endif
#if defined(SHADOWS) || defined(FOG)
uniform vec3 uCameraPos;
#endif
#if POINT_LIGHTS > 0
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
layout(location = 0) out vec4 outColor;

#ifdef SHADOWS
float Shadow(vec3 n)
{
    vec4 p = uLightViewProj * vec4(vWorld + n * uShadowNormalBias, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    s.z -= uShadowBias;
#ifdef SOFT_SHADOWS
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            lit += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * uShadowTexel, s.z));
    lit /= 9.0;
#else
    float lit = texture(uShadowMap, s);
#endif
    // Outside the map or beyond the shadow distance nothing is shadowed.
    bool outside = distance(vWorld, uCameraPos) > uShadowDistance || s.x <= 0.0 || s.y <= 0.0 ||
                   s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0;
    return outside ? 1.0 : mix(1.0, lit, uShadowStrength);
}
#endif

void main()
{
    vec4 base = uColor * vColor;
#if defined(TEXTURED) && defined(FRACT_V)
    base *= texture(uTexture, vec2(vUv.x, fract(vUv.y))); // v repeats: only its fraction picks the texel
#elif defined(TEXTURED)
    base *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
    vec3 rgb = base.rgb;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 light = uAmbient;
    float ndl = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
    light += uSunColor * ndl * Shadow(n);
#else
    light += uSunColor * ndl;
#endif
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i)
    {
        vec3 d = uPointPos[i] - vWorld;
        float len = length(d);
        float fall = clamp(1.0 - len / max(uPointRange[i], 0.001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(len, 0.0001)), 0.0) * fall * fall;
    }
#endif
    vec3 rgb = base.rgb * light;
#endif
    rgb += uEmission;
#ifdef FOG
    float f = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
#endif
    outColor = vec4(rgb, base.a);
}
)";

const char* const depthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main()
{
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

const char* const depthFragment = R"(
layout(location = 0) out vec4 outColor;
void main()
{
    outColor = vec4(1.0);
}
)";

glm::vec3 Linear(const Color& c)
{
    return {c.r, c.g, c.b};
}
} // namespace

bool GlSceneRenderer::Init(std::string* error)
{
    // The plainest lit program is built now, so a driver that cannot compile the shaders says so at once.
    litVariants.clear();
    return BuildLit(0, error) != nullptr && depthOnly.Build("shadow depth", depthVertex, depthFragment, error);
}

GlShader* GlSceneRenderer::BuildLit(unsigned features, std::string* error)
{
    LitVariant& v = litVariants[features];
    if (v.shader)
        return v.shader.get();
    if (v.failed)
        return nullptr;
    std::string defines;
    if (features & litTextured)
        defines += "#define TEXTURED\n";
    if (features & litFractV)
        defines += "#define FRACT_V\n";
    if (features & litUnlit)
        defines += "#define UNLIT\n";
    if (features & litHardShadows)
        defines += "#define HARD_SHADOWS\n";
    if (features & litSoftShadows)
        defines += "#define SOFT_SHADOWS\n";
    if (features & litFog)
        defines += "#define FOG\n";
    defines += "#define POINT_LIGHTS " + std::to_string((features >> litPointShift) & 3u) + "\n";
    auto shader = std::make_unique<GlShader>();
    std::string log;
    if (!shader->Build("lit", litVertex, defines + litFragment, &log))
    {
        v.failed = true; // not tried again every frame
        Log::Error("render", "lit shader " + std::to_string(features) + ": " + log);
        if (error)
            *error = log;
        return nullptr;
    }
    v.shader = std::move(shader);
    return v.shader.get();
}

void GlSceneRenderer::UseLit(unsigned features)
{
    GlShader* shader = BuildLit(features, nullptr);
    if (shader == current)
        return;
    current = shader;
    itemUniformsSet = false;
    if (!shader)
        return;
    shader->Use();
    LitVariant& v = litVariants[features];
    if (v.preparedPass == pass)
        return;
    // This program's first use in this pass: the pass's own values.
    v.preparedPass = pass;
    const PassValues& f = passValues;
    glUniformMatrix4fv(shader->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(shader->Uniform("uTexture"), 0);
    glUniform1i(shader->Uniform("uShadowMap"), 1);
    glUniform3f(shader->Uniform("uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
    glUniform3f(shader->Uniform("uSunDirection"), f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
    glUniform3f(shader->Uniform("uSunColor"), f.sunColor.x, f.sunColor.y, f.sunColor.z);
    glUniform3f(shader->Uniform("uCameraPos"), f.eye.x, f.eye.y, f.eye.z);
    if (features & (litHardShadows | litSoftShadows))
    {
        glUniformMatrix4fv(shader->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glUniform1f(shader->Uniform("uShadowStrength"), f.shadowStrength);
        glUniform1f(shader->Uniform("uShadowBias"), f.shadowBias);
        glUniform1f(shader->Uniform("uShadowNormalBias"), f.shadowNormalBias);
        glUniform1f(shader->Uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(shadowSize, 1)));
        glUniform1f(shader->Uniform("uShadowDistance"), f.shadowDistance);
    }
    const int pointCount = static_cast<int>((features >> litPointShift) & 3u);
    for (int i = 0; i < pointCount; ++i)
    {
        const std::string at = "[" + std::to_string(i) + "]";
        const glm::vec3& p = f.pointPosition[i];
        const glm::vec3& c = f.pointColor[i];
        glUniform3f(shader->Uniform(("uPointPos" + at).c_str()), p.x, p.y, p.z);
        glUniform3f(shader->Uniform(("uPointColor" + at).c_str()), c.x, c.y, c.z);
        glUniform1f(shader->Uniform(("uPointRange" + at).c_str()), f.pointRange[i]);
    }
    glUniform3f(shader->Uniform("uFogColor"), f.fogColor.x, f.fogColor.y, f.fogColor.z);
    glUniform2f(shader->Uniform("uFogRange"), f.fogRange.x, f.fogRange.y);
}

void GlSceneRenderer::Abandon()
{
    for (auto& [features, v] : litVariants)
        if (v.shader)
            v.shader->Abandon();
    litVariants.clear();
    current = nullptr;
    depthOnly.Abandon();
    shadowFbo = shadowDepth = 0;
    shadowSize = 0;
}

bool GlSceneRenderer::RenderShadowMap(Engine& engine, const Camera& camera, const Light& sun,
                                      const std::vector<Item>& items)
{
    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    const int size = quality.ShadowMapSize();
    if (size != shadowSize || shadowFbo == 0)
    {
        if (shadowFbo != 0)
        {
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowDepth);
        }
        glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowDepth);
            shadowFbo = shadowDepth = 0;
            shadowSize = 0;
            return false;
        }
        shadowSize = size;
    }
    const GLint filter = sun.shadows == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    // Fit a sphere around the camera's view up to the shadow distance: the map then covers the same
    // world size whichever way the camera turns, and snapping its centre to whole texels keeps shadow
    // edges from crawling as the camera moves.
    const float distance = std::max(0.1f, std::min(quality.shadowDistance, camera.farClipPlane));
    const float nearZ = camera.nearClipPlane;
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * camera.Aspect();
    const Transform& ct = camera.GetTransform();
    glm::vec3 centre(0.0f);
    glm::vec3 corners[8];
    int k = 0;
    for (float z : {nearZ, distance})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
            {
                // Not TransformPoint: the camera object's scale does not stretch its view.
                corners[k] = ct.Position() + ct.Rotation() * glm::vec3(sx * tanX * z, sy * tanY * z, z);
                centre += corners[k++];
            }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);

    const glm::vec3 dir = glm::normalize(sun.GetTransform().Forward()); // the light travels along +z
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float behind = radius + 100.0f; // casters outside the view
    glm::mat4 view = glm::lookAt(centre - dir * behind, centre, up);
    const float texel = 2.0f * radius / static_cast<float>(shadowSize);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snap(std::round(origin.x / texel) * texel - origin.x,
                         std::round(origin.y / texel) * texel - origin.y);
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * view;
    const float farPlane = behind + radius;
    const glm::mat4 proj =
        glm::ortho(-radius, radius, -radius, radius, std::max(0.01f, sun.shadowNearPlane), farPlane);
    lightViewProjection = proj * view;
    shadowTexelWorld = texel;
    shadowDepthRange = farPlane - std::max(0.01f, sun.shadowNearPlane);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE); // thin geometry (planes, roads) casts from both sides
    depthOnly.Use();
    glUniformMatrix4fv(depthOnly.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (const Item& item : items)
    {
        if (!item.renderer->castShadows)
            continue;
        glUniformMatrix4fv(depthOnly.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(item.mesh->vao);
        for (size_t s = 0; s < item.mesh->subMeshes.size(); ++s)
        {
            std::shared_ptr<Material> m = item.renderer->MaterialFor(s);
            if (m && m->transparent)
                continue;
            const GlMesh::Range& r = item.mesh->subMeshes[s];
            glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GlSceneRenderer::Sign(Engine& engine, const Camera& camera, FrameSignature& signature) const
{
    // Everything Render reads, in the order it reads it.
    const glm::mat4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    signature.Add(vp);
    signature.Add(camera.GetTransform().Position());
    signature.Add(camera.clearColor);
    for (MeshRenderer* r : engine.scene.FindObjectsOfType<MeshRenderer>())
    {
        if (!r->Enabled() || r->IsDestroyed() || !r->mesh)
            continue;
        signature.Keep(r->mesh);
        signature.Add(r->mesh->version);
        signature.Add(r->mesh->vRepeat);
        signature.Add(r->GetTransform().LocalToWorld());
        signature.Add(r->castShadows);
        signature.Add(r->receiveShadows);
        for (size_t s = 0; s < r->mesh->subMeshes.size(); ++s)
        {
            std::shared_ptr<Material> m = r->MaterialFor(s);
            signature.Keep(m);
            if (!m)
                continue;
            signature.Add(m->color());
            signature.Add(m->GetColor("_EmissionColor"));
            signature.Add(m->emission);
            signature.Add(m->transparent);
            signature.Add(m->doubleSided);
            signature.Add(m->unlit);
            signature.Keep(m->mainTexture);
            if (m->mainTexture)
                signature.Add(m->mainTexture->version);
        }
    }
    for (Light* l : engine.scene.FindObjectsOfType<Light>())
    {
        if (!l->Enabled() || l->IsDestroyed())
            continue;
        signature.Add(l->type);
        signature.Add(l->GetTransform().LocalToWorld());
        signature.Add(l->color);
        signature.Add(l->intensity);
        signature.Add(l->range);
        signature.Add(l->shadows);
        signature.Add(l->shadowStrength);
        signature.Add(l->shadowBias);
        signature.Add(l->shadowNormalBias);
        signature.Add(l->shadowNearPlane);
    }
    const QualitySettings& quality = engine.GetSystem<QualitySettings>();
    signature.Add(quality.shadows);
    signature.Add(quality.shadowResolution);
    signature.Add(quality.shadowDistance);
    const RenderSettings& settings = engine.GetSystem<RenderSettings>();
    signature.Add(settings.ambientLight);
    signature.Add(settings.ambientIntensity);
    signature.Add(settings.fog);
    signature.Add(settings.fogColor);
    signature.Add(settings.fogStartDistance);
    signature.Add(settings.fogEndDistance);
}

void GlSceneRenderer::DrawItem(const Item& item, bool transparentPass)
{
    const float vRepeat = item.renderer->mesh->vRepeat;
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    itemUniformsSet = false;
    for (size_t s = 0; s < item.mesh->subMeshes.size(); ++s)
    {
        std::shared_ptr<Material> m = item.renderer->MaterialFor(s);
        const bool transparent = m && m->transparent;
        if (transparent != transparentPass)
            continue;
        const GLuint tex = m ? textures.Get(m->mainTexture) : 0;
        unsigned features = passFeatures;
        if (tex != 0)
            features |= litTextured | (vRepeat > 0.0f ? litFractV : 0u);
        if (m && m->unlit)
            features = (features & (litTextured | litFractV | litFog)) | litUnlit;
        else if (!item.renderer->receiveShadows)
            features &= ~(litHardShadows | litSoftShadows);
        UseLit(features);
        if (!current)
            continue;
        if (!itemUniformsSet)
        {
            glUniformMatrix4fv(current->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
            glUniformMatrix3fv(current->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
            glUniform1f(current->Uniform("uVRepeat"), vRepeat);
            itemUniformsSet = true;
        }
        glBindVertexArray(item.mesh->vao);
        const Color c = m ? m->color() : Color::White();
        const Color e = m && m->emission ? m->GetColor("_EmissionColor") : Color::Black();
        glUniform4f(current->Uniform("uColor"), c.r, c.g, c.b, c.a);
        glUniform3f(current->Uniform("uEmission"), e.r, e.g, e.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        if (m && m->doubleSided)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glFrontFace(mirrored ? GL_CCW : GL_CW); // corners run clockwise seen from the front
        }
        const GlMesh::Range& r = item.mesh->subMeshes[s];
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset));
        ++drawCalls;
    }
}

void GlSceneRenderer::Render(Engine& engine, const Camera& camera, const GlRenderTarget& target, bool clear)
{
    drawCalls = 0;
    shadowsDrawn = false;
    // What to draw, in scene order; transparent ones later sort by distance.
    std::vector<Item> items;
    const glm::vec3 eye = camera.GetTransform().Position();
    size_t order = 0;
    for (MeshRenderer* r : engine.scene.FindObjectsOfType<MeshRenderer>())
    {
        if (!r->Enabled() || r->IsDestroyed())
            continue;
        const GlMesh* mesh = meshes.Get(r->mesh);
        if (mesh == nullptr)
            continue;
        Item item;
        item.renderer = r;
        item.mesh = mesh;
        item.model = r->GetTransform().LocalToWorld();
        item.distance = glm::length(glm::vec3(item.model * glm::vec4(r->mesh->bounds.center, 1.0f)) - eye);
        item.order = order++;
        items.push_back(item);
    }

    // The sun: the first enabled directional light; it alone casts shadows.
    const Light* sun = nullptr;
    std::vector<const Light*> points;
    for (Light* l : engine.scene.FindObjectsOfType<Light>())
    {
        if (!l->Enabled() || l->IsDestroyed())
            continue;
        if (l->type == LightType::Directional && sun == nullptr)
            sun = l;
        else if (l->type == LightType::Point && static_cast<int>(points.size()) < maxPointLights)
            points.push_back(l);
    }
    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    RenderSettings& settings = engine.GetSystem<RenderSettings>();
    if (sun && sun->shadows != LightShadows::None && quality.shadows != ShadowQuality::Disable &&
        sun->shadowStrength > 0.0f && !items.empty())
        shadowsDrawn = RenderShadowMap(engine, camera, *sun, items);

    target.Bind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (clear)
    {
        const Color& cc = camera.clearColor;
        glClearColor(cc.r, cc.g, cc.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
        glClear(GL_DEPTH_BUFFER_BIT);

    viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    // What every lit program of this pass shares; each gets it on its first use in the pass.
    ++pass;
    current = nullptr;
    PassValues& f = passValues;
    f = PassValues{};
    f.ambient = Linear(settings.ambientLight) * settings.ambientIntensity;
    f.eye = eye;
    if (sun)
    {
        f.sunDirection = -glm::normalize(sun->GetTransform().Forward());
        f.sunColor = Linear(sun->color) * sun->intensity;
    }
    passFeatures = 0;
    if (shadowsDrawn)
    {
        passFeatures |= sun->shadows == LightShadows::Soft ? litSoftShadows : litHardShadows;
        f.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
        // Both biases count in shadow-map texels, so the same values suit any map size and distance.
        f.shadowBias = sun->shadowBias * shadowTexelWorld / shadowDepthRange;
        f.shadowNormalBias = sun->shadowNormalBias * shadowTexelWorld;
        f.shadowDistance = quality.shadowDistance;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glActiveTexture(GL_TEXTURE0);
    }
    const int pointCount = std::min(static_cast<int>(points.size()), maxPointLights);
    passFeatures |= static_cast<unsigned>(pointCount) << litPointShift;
    for (int i = 0; i < pointCount; ++i)
    {
        const Light& l = *points[static_cast<size_t>(i)];
        f.pointPosition[i] = l.GetTransform().Position();
        f.pointColor[i] = Linear(l.color) * l.intensity;
        f.pointRange[i] = l.range;
    }
    if (settings.fog)
    {
        passFeatures |= litFog;
        f.fogColor = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b};
        f.fogRange = {settings.fogStartDistance, settings.fogEndDistance};
    }

    for (const Item& item : items)
        DrawItem(item, false);

    // Transparent surfaces: far to near, ties in scene order, without writing depth.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : items)
        DrawItem(item, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace engine
