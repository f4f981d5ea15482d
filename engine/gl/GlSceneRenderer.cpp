#include "engine/gl/GlSceneRenderer.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// A soft light's shadows are filtered only where the quality allows soft shadows; "hard only" draws every
// light's shadows hard (one map read a pixel instead of nine filtered ones).
bool SoftShadows(const Light& sun, const QualitySettings& quality)
{
    return sun.shadows == LightShadows::Soft && quality.shadows == ShadowQuality::All;
}

const char* const litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform float uVRepeat;
#if defined(HARD_SHADOWS) || defined(SOFT_SHADOWS)
uniform mat4 uLightViewProj;
uniform float uShadowNormalBias; // world units
out vec3 vShadow;                // place in the shadow map: the light's view is parallel, so it interpolates
#endif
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
#if defined(HARD_SHADOWS) || defined(SOFT_SHADOWS)
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadow = (uLightViewProj * vec4(world.xyz + n * uShadowNormalBias, 1.0)).xyz * 0.5 + 0.5;
#endif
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
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;       // depth units
uniform vec2 uShadowTexel;       // a texel of the part read, in map coordinates
#ifdef SHADOW_NEAR_SPLIT
uniform vec4 uShadowNearReads; // the whole view's map coordinates to -1..1 across where reads take the near part
uniform vec4 uShadowNearStep;  // those to the near part's, less themselves: scale xy, offset zw
uniform float uShadowNearDetail; // nearDetail - 1: how much finer its texels are, less one
#endif
#ifdef SHADOW_LIMITS
uniform float uShadowDistance;
#endif
#endif
#if defined(SHADOW_LIMITS) || defined(FOG)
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
float Shadow()
{
    vec3 s = vShadow; // in the part of the map the drawing reads (SHADOW_NEAR_SPLIT: the whole view's)
    s.z -= uShadowBias;
#ifdef SHADOW_NEAR_SPLIT
    // A drawing reaching into the near part and out of it: the pixels inside read the finer part, without
    // a second read or a branch (a software renderer runs both sides of a branch): the coordinates switch
    // over arithmetically. Both parts share the light's depth range, so the depth compared stays as it is.
    // (The fewest operations found: each costs a software renderer about as much as a sixth of the read.)
    vec2 q = s.xy * uShadowNearReads.xy + uShadowNearReads.zw;
    float inNear = step(max(abs(q.x), abs(q.y)), 1.0);
    s.xy += (s.xy * uShadowNearStep.xy + uShadowNearStep.zw) * inNear;
#endif
#ifdef SOFT_SHADOWS
#ifdef SHADOW_NEAR_SPLIT
    vec2 spread = uShadowTexel * (1.0 + uShadowNearDetail * inNear); // the same spread in the world in either part
#else
    vec2 spread = uShadowTexel;
#endif
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            lit += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * spread, s.z));
    lit /= 9.0;
#else
    // One filtered read: it compares the four nearest texels and blends them. Four reads half a texel
    // apart (a 3 x 3 tent) smooth an edge seen up close, but cost the software renderer more than all the
    // rest of the shadows (the race scene 19.1 -> 29.6 ms a frame on two cores), so the edge stays this soft.
    float lit = texture(uShadowMap, s);
#endif
#ifdef SHADOW_LIMITS
    // Beyond the shadow distance nothing is shadowed. Only drawings that reach that far test it: the test
    // and the world position it needs cost a software renderer's pixel about as much as the read. (Nearer
    // than the distance every point in view lies inside the map, whose area holds the view to that depth.)
    vec3 toEye = vWorld - uCameraPos;
    return dot(toEye, toEye) > uShadowDistance * uShadowDistance ? 1.0 : mix(1.0, lit, uShadowStrength);
#else
    return mix(1.0, lit, uShadowStrength);
#endif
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
    light += uSunColor * ndl * Shadow();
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

// The world box of a mesh's box placed by `model`.
void WorldBox(const glm::vec3& low, const glm::vec3& high, const glm::mat4& model, glm::vec3& outLow,
              glm::vec3& outHigh)
{
    const glm::vec3 centre = glm::vec3(model * glm::vec4((low + high) * 0.5f, 1.0f));
    const glm::vec3 half = (high - low) * 0.5f;
    const glm::mat3 m(model);
    const glm::vec3 reach = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    outLow = centre - reach;
    outHigh = centre + reach;
}

// The planes of a view-projection (normals inward), to tell boxes wholly outside the view.
struct Frustum
{
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m)
    {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Touches(const glm::vec3& low, const glm::vec3& high) const
    {
        for (const glm::vec4& p : planes)
        {
            // The box corner furthest along the plane's normal.
            const glm::vec3 far(p.x >= 0.0f ? high.x : low.x, p.y >= 0.0f ? high.y : low.y,
                                p.z >= 0.0f ? high.z : low.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f)
                return false;
        }
        return true;
    }
};

// The corners of the camera's view from `fromZ` to `toZ` along its axis, near ones first. Not
// TransformPoint: the camera object's scale does not stretch its view.
void ViewCorners(const Transform& ct, float tanX, float tanY, float fromZ, float toZ, glm::vec3 (&corners)[8])
{
    int k = 0;
    for (float z : {fromZ, toZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] = ct.Position() + ct.Rotation() * glm::vec3(sx * tanX * z, sy * tanY * z, z);
}

// Takes a light projection's -1..1 into the map texture's region `from`..`to` (its 0..1 coordinates).
glm::mat4 ToMapRegion(glm::vec2 from, glm::vec2 to)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(from + to - 1.0f, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(to - from, 1.0f));
}
} // namespace

void GlSceneRenderer::LightBox(const glm::mat4& lightView, const Item& item, glm::vec2& low, glm::vec2& high)
{
    glm::vec3 lo, hi;
    WorldBox(item.low, item.high, lightView, lo, hi);
    low = glm::vec2(lo);
    high = glm::vec2(hi);
}

bool GlSceneRenderer::Init(std::string* error)
{
    // Lit programs are built when a scene first needs each one (a failure is logged then): compiling the
    // plainest one here would hold up the loading screen's first picture, which draws no scene.
    litVariants.clear();
    return depthOnly.Build("shadow depth", depthVertex, depthFragment, error);
}

GlShader* GlSceneRenderer::BuildLit(unsigned features, std::string* error)
{
    LitVariant& v = litVariants[features];
    if (v.shader && !v.shader->Pending())
        return v.shader.get();
    if (v.failed)
        return nullptr;
    if (v.shader)
        return FinishLit(features, v, error);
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
    if (features & litShadowLimits)
        defines += "#define SHADOW_LIMITS\n";
    if (features & litShadowNear)
        defines += "#define SHADOW_NEAR\n"; // the same program, its own values: the near part's
    if (features & litShadowNearSplit)
        defines += "#define SHADOW_NEAR_SPLIT\n";
    defines += "#define POINT_LIGHTS " + std::to_string((features >> litPointShift) & 3u) + "\n";
    v.shader = std::make_unique<GlShader>();
    v.shader->Start("lit", defines + litVertex, defines + litFragment);
    return FinishLit(features, v, error);
}

GlShader* GlSceneRenderer::FinishLit(unsigned features, LitVariant& v, std::string* error)
{
    // Where the context compiles in parallel, a variant still compiling is not waited for, and a pass
    // finishes one at most (each outcome asked is a round trip): what needs one is left out of the picture
    // (a new scene's first frames lie under its screen fade) and drawn once it is ready. Elsewhere each
    // is ready at once.
    if (GlShader::ParallelCompile() && (finishedPass == pass || !v.shader->Ready()))
        return nullptr;
    finishedPass = pass;
    std::string log;
    if (!v.shader->Finish(&log))
    {
        v.shader.reset();
        v.failed = true; // not tried again every frame
        Log::Error("render", "lit shader " + std::to_string(features) + ": " + log);
        if (error)
            *error = log;
        return nullptr;
    }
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
        // A drawing wholly in the near part reads only it: its own view of the light, its finer texels.
        const bool near = (features & litShadowNear) != 0;
        glUniformMatrix4fv(shader->Uniform("uLightViewProj"), 1, GL_FALSE,
                           glm::value_ptr(near ? nearLightViewProjection : lightViewProjection));
        glUniform1f(shader->Uniform("uShadowStrength"), f.shadowStrength);
        glUniform1f(shader->Uniform("uShadowBias"), f.shadowBias);
        glUniform1f(shader->Uniform("uShadowNormalBias"), f.shadowNormalBias);
        const glm::vec2 texel = (near ? static_cast<float>(nearDetail) : 1.0f) /
                                glm::vec2(glm::max(shadowMapSize, glm::ivec2(1)));
        glUniform2f(shader->Uniform("uShadowTexel"), texel.x, texel.y);
        glUniform4fv(shader->Uniform("uShadowNearReads"), 1, glm::value_ptr(shadowNearReads));
        glUniform4fv(shader->Uniform("uShadowNearStep"), 1, glm::value_ptr(shadowNearStep));
        glUniform1f(shader->Uniform("uShadowNearDetail"), static_cast<float>(nearDetail - 1));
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
    shadowFbo = shadowDepth = stillFbo = stillDepth = 0; // the context is gone: nothing to delete
    movingVao = movingVbo = 0;
    movingCapacity = 0;
    shadowMapSize = glm::ivec2(0);
    shadowArea = ShadowArea{};
    nearArea = NearArea{};
    casterStates.clear();
}

bool GlSceneRenderer::EnsureShadowMap(const glm::ivec2& texels)
{
    // Room in steps of 256 texels: grown when the area outgrows it, made smaller when it uses under half.
    const bool fits = shadowFbo != 0 && texels.x <= shadowMapSize.x && texels.y <= shadowMapSize.y &&
                      texels.x * 2 > shadowMapSize.x - 256 && texels.y * 2 > shadowMapSize.y - 256;
    if (fits)
        return true;
    const glm::ivec2 size = (texels + 255) / 256 * 256;
    DeleteShadowMaps();
    glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    // 16 bits of depth: over the light's few hundred units that is millimetres, finer than the biases, and
    // half the memory of a 24-bit map (which takes 32 bits a texel).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Linear: each read compares the four nearest texels and blends them, so even a hard shadow's edge
    // does not step from texel to texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowMapDrawn = false; // a new map holds nothing yet
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The still casters' map: copied into the map, never read by a shader, so a renderbuffer of the same
    // format (a depth copy needs the same format on both sides).
    glGenFramebuffers(1, &stillFbo);
    glGenRenderbuffers(1, &stillDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, stillDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stillDepth);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
    {
        DeleteShadowMaps();
        return false;
    }
    shadowMapSize = size;
    return true;
}

void GlSceneRenderer::DeleteShadowMaps()
{
    if (shadowFbo != 0)
        glDeleteFramebuffers(1, &shadowFbo);
    if (shadowDepth != 0)
        glDeleteTextures(1, &shadowDepth);
    if (stillFbo != 0)
        glDeleteFramebuffers(1, &stillFbo);
    if (stillDepth != 0)
        glDeleteRenderbuffers(1, &stillDepth);
    shadowFbo = shadowDepth = stillFbo = stillDepth = 0;
    shadowMapSize = glm::ivec2(0);
}

bool GlSceneRenderer::RenderShadowMap(Engine& engine, const Camera& camera, const Light& sun,
                                      const std::vector<Item>& items)
{
    if (!FitShadowArea(engine, camera, sun, items))
        return false;
    FindShadowCasters(items);
    MapShadowReach();
    DrawShadowPatches();
    return true;
}

// Phase 1: the light's view, the part of it the map must hold this frame, and the map texture for it.
// False when nothing in view takes a shadow or no map can be made.
bool GlSceneRenderer::FitShadowArea(Engine& engine, const Camera& camera, const Light& sun,
                                    const std::vector<Item>& items)
{
    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    // The quality's map size sets the texel size over the view; the texture holds only the part needed.
    const int size = quality.ShadowMapSize();

    // Fit a sphere around the camera's view up to the shadow distance: the map then covers the same
    // world size whichever way the camera turns.
    const float distance = std::max(0.1f, std::min(quality.shadowDistance, camera.farClipPlane));
    const float nearZ = camera.nearClipPlane;
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * camera.Aspect();
    const Transform& ct = camera.GetTransform();
    glm::vec3 corners[8];
    ViewCorners(ct, tanX, tanY, nearZ, distance, corners);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners)
        centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);

    // The light's view turns with the light only: its texel grid is fixed in the world, so shadow
    // edges do not crawl as the camera moves, and a map drawn for one frame stays right for the next
    // one as long as the area it holds still covers the view.
    const glm::vec3 dir = glm::normalize(sun.GetTransform().Forward()); // the light travels along +z
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / static_cast<float>(size);
    const glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    // Depths along the light (view space looks down -z): the sphere, and casters up to 100 units in
    // front of it towards the light.
    const float behind = radius + 100.0f;
    const float needNear = -c.z - behind + std::max(0.01f, sun.shadowNearPlane);
    const float needFar = -c.z + radius;

    // Only the part of the map that can show is needed: where the view's corners and the shadowed
    // things in view lie across the light, wider by the reach of the filter (up to a texel and a half from
    // the point read) and of the normal bias. Every pixel in view nearer than the shadow distance then
    // reads inside the map, so the lit shader tests no edges.
    const glm::vec2 sphereLow = glm::vec2(c) - radius, sphereHigh = glm::vec2(c) + radius;
    glm::vec2 viewLow(sphereHigh), viewHigh(sphereLow);
    for (const glm::vec3& corner : corners)
    {
        const glm::vec2 p(view * glm::vec4(corner, 1.0f));
        viewLow = glm::min(viewLow, p);
        viewHigh = glm::max(viewHigh, p);
    }
    glm::vec2 receiversLow(sphereHigh), receiversHigh(sphereLow);
    for (const Item& item : items)
    {
        if (!item.visible || !item.renderer->receiveShadows)
            continue;
        glm::vec2 lo, hi;
        LightBox(view, item, lo, hi);
        receiversLow = glm::min(receiversLow, lo);
        receiversHigh = glm::max(receiversHigh, hi);
    }
    const glm::vec2 low = glm::max(glm::max(viewLow, receiversLow), sphereLow);
    const glm::vec2 high = glm::min(glm::min(viewHigh, receiversHigh), sphereHigh);
    if (low.x >= high.x || low.y >= high.y)
        return false; // nothing in view takes a shadow
    const int margin = 2 + static_cast<int>(std::ceil(std::fabs(sun.shadowNormalBias)));
    const glm::ivec2 needFirst = glm::ivec2(glm::floor(low / texel)) - margin;
    const glm::ivec2 needLast = glm::ivec2(glm::ceil(high / texel)) + margin;

    // The area the map holds: kept while it covers what is needed, else fitted again with room around
    // it (an eighth of its size on each side, within the quality's map size), so a camera that moves
    // on finds its view in the same map for a while.
    ShadowArea& a = shadowArea;
    const bool covers = a.texel == texel && a.dir == dir && glm::all(glm::lessThanEqual(a.first, needFirst)) &&
                        glm::all(glm::greaterThanEqual(a.last, needLast)) && a.nearPlane <= needNear &&
                        a.farPlane >= needFar;
    bool fresh = !covers;
    if (fresh)
    {
        const glm::ivec2 need = needLast - needFirst;
        const glm::ivec2 room = glm::clamp((glm::ivec2(size) - need) / 2, glm::ivec2(0), glm::max(need / 8, 8));
        a.texel = texel;
        a.dir = dir;
        a.first = needFirst - room;
        a.last = needLast + room;
        const float depthRoom = std::max(8.0f, 0.125f * (needFar - needNear));
        a.nearPlane = needNear - depthRoom;
        a.farPlane = needFar + depthRoom;
    }
    const glm::ivec2 texels = glm::max(a.last - a.first, glm::ivec2(1));
    const glm::vec2 areaLow = glm::vec2(a.first) * texel;
    const glm::vec2 areaHigh = glm::vec2(a.last) * texel;
    const glm::mat4 proj = glm::ortho(areaLow.x, areaHigh.x, areaLow.y, areaHigh.y, a.nearPlane, a.farPlane);

    // The near part: the view up to `nearDepth` from the camera, where the whole view's texels would show
    // as steps, in a grid of texels `nearDetail` times finer, also fixed in the world. Kept while it holds
    // that much of the view, else centred on it again (then drawn whole).
    NearArea& na = nearArea;
    const float nearTexel = texel / static_cast<float>(nearDetail);
    const int nearSize = nearShadows ? std::max(size / 2, 64) : 0;
    const float nearFar = std::clamp(nearDepth, nearZ, distance);
    glm::vec2 nearLow(std::numeric_limits<float>::max()), nearHigh(std::numeric_limits<float>::lowest());
    glm::vec3 nearCorners[8];
    ViewCorners(ct, tanX, tanY, nearZ, nearFar, nearCorners);
    for (const glm::vec3& corner : nearCorners)
    {
        const glm::vec2 p(view * glm::vec4(corner, 1.0f));
        nearLow = glm::min(nearLow, p);
        nearHigh = glm::max(nearHigh, p);
    }
    // The middle of that stretch of the view: where the part centres when the view is too big for it.
    const glm::vec2 focus(
        view *
        glm::vec4(ct.Position() + ct.Rotation() * glm::vec3(0.0f, 0.0f, 0.5f * (nearZ + nearFar)), 1.0f));
    nearLow = glm::max(nearLow, low);
    nearHigh = glm::min(nearHigh, high);
    glm::ivec2 nearFirst, nearLast;
    if (nearLow.x < nearHigh.x && nearLow.y < nearHigh.y)
    {
        nearFirst = glm::ivec2(glm::floor(nearLow / nearTexel)) - 2;
        nearLast = glm::ivec2(glm::ceil(nearHigh / nearTexel)) + 2;
    }
    else
        nearFirst = nearLast = glm::ivec2(glm::floor(focus / nearTexel)); // nothing near takes a shadow
    const glm::ivec2 focusTexel(glm::floor(focus / nearTexel));
    for (int i = 0; i < 2; ++i)
        if (nearLast[i] - nearFirst[i] > nearSize)
        {
            nearFirst[i] = std::clamp(focusTexel[i] - nearSize / 2, nearFirst[i], nearLast[i] - nearSize);
            nearLast[i] = nearFirst[i] + nearSize;
        }
    const bool nearCovers = na.texel == nearTexel && na.dir == dir && na.size == nearSize &&
                            glm::all(glm::lessThanEqual(na.first, nearFirst)) &&
                            glm::all(glm::greaterThanEqual(na.first + nearSize, nearLast));
    if (!nearCovers)
    {
        na.texel = nearTexel;
        na.dir = dir;
        na.size = nearSize;
        na.first = (nearFirst + nearLast) / 2 - nearSize / 2;
    }
    const glm::vec2 nearAreaLow = glm::vec2(na.first) * nearTexel;
    const glm::vec2 nearAreaHigh = glm::vec2(na.first + nearSize) * nearTexel;
    const glm::mat4 nearProj =
        glm::ortho(nearAreaLow.x, nearAreaHigh.x, nearAreaLow.y, nearAreaHigh.y, a.nearPlane, a.farPlane);

    const GLuint mapBefore = shadowDepth;
    const glm::ivec2 nearOrigin(texels.x, 0); // right of the whole view
    if (!EnsureShadowMap(glm::ivec2(texels.x + nearSize, std::max(texels.y, nearSize))))
        return false;
    fresh = fresh || shadowDepth != mapBefore;
    // The lit shader reads the whole view in the map's corner: 0..extent of its coordinates.
    const glm::vec2 mapSize(shadowMapSize);
    shadowExtent = glm::vec2(texels) / mapSize;
    lightViewProjection = ToMapRegion(glm::vec2(0.0f), shadowExtent) * proj * view;
    nearLightViewProjection =
        ToMapRegion(glm::vec2(nearOrigin) / mapSize, glm::vec2(nearOrigin + nearSize) / mapSize) * nearProj *
        view;
    // The near part's coordinates from those: both grids start at whole texels of the light's view, one
    // `nearDetail` times finer than the other, so n = s * nearDetail + offset takes the whole view's
    // coordinates s to the near part's.
    const glm::vec2 nearOffset =
        (glm::vec2(nearOrigin) + glm::vec2(a.first) * static_cast<float>(nearDetail) - glm::vec2(na.first)) /
        mapSize;
    shadowNearStep = glm::vec4(glm::vec2(static_cast<float>(nearDetail - 1)), nearOffset);
    // Reads there, less the filter's reach (the four texels round the point read, and the soft filter's
    // spread of one whole-view texel), stay inside the near part: in the light's view, and in the whole
    // view's coordinates scaled to -1..1 across them.
    const float reach = 1.5f + (SoftShadows(sun, quality) ? static_cast<float>(nearDetail) : 0.0f);
    nearReadsLow = (glm::vec2(na.first) + reach) * nearTexel;
    nearReadsHigh = (glm::vec2(na.first + nearSize) - reach) * nearTexel;
    const glm::vec2 readsLow =
        (glm::vec2(nearOrigin) + reach - nearOffset * mapSize) / static_cast<float>(nearDetail);
    const glm::vec2 readsHigh =
        (glm::vec2(nearOrigin + nearSize) - reach - nearOffset * mapSize) / static_cast<float>(nearDetail);
    const glm::vec2 across = 2.0f * mapSize / (readsHigh - readsLow); // s in map coordinates, reads in texels
    shadowNearReads = glm::vec4(across, -(readsLow + readsHigh) / (readsHigh - readsLow));
    shadowTexelWorld = texel;
    shadowDepthRange = a.farPlane - a.nearPlane;
    ShadowPass& sp = shadowPass;
    sp.view = view;
    sp.viewProjection[partWhole] = proj * view;
    sp.viewProjection[partNear] = nearProj * view;
    sp.parts[partWhole] = {glm::ivec2(0), texels, partWhole};
    sp.parts[partNear] = {nearOrigin, nearOrigin + nearSize, partNear};
    sp.fresh = fresh || !shadowMapDrawn;
    sp.nearFresh = nearSize > 0 && (sp.fresh || !nearCovers);
    nearRefitted = sp.nearFresh;
    return true;
}

// Phase 2: the casters, whatever lies across the light from the map's area (what lies in front of it or
// behind it along the light still counts: the map's depth range reaches far towards the light), and what
// changed since the last frame: casters that moved, turned up, went or changed mesh or materials, where
// they are now and where they were. Each change is a rectangle of its own (overlapping ones merged): cars
// far apart redraw two small patches, not the whole stretch between them.
//
// A caster unchanged for `settlePasses` frames is still: it is in the still casters' map, which is drawn
// again only where a still caster starts moving or goes. The map the lit shader reads is that map copied
// where something changed, with the moving casters drawn over it, so a car that drives on costs the copy
// of its patch and the drawing of the few moving meshes there, not of everything its shadow falls on.
void GlSceneRenderer::FindShadowCasters(const std::vector<Item>& items)
{
    ShadowPass& sp = shadowPass;
    const ShadowArea& a = shadowArea;
    const glm::vec2 areaLow = glm::vec2(a.first) * a.texel;
    const glm::vec2 areaHigh = glm::vec2(a.last) * a.texel;
    sp.casters.clear();
    sp.mapPatches.clear();
    sp.stillPatches.clear();
    sp.settled.clear();
    ++shadowFrame;
    shadowSignature.Reset(shadowSources);
    for (const Item& item : items)
    {
        if (!item.renderer->castShadows)
            continue;
        glm::vec2 lo, hi;
        LightBox(sp.view, item, lo, hi);
        if (hi.x < areaLow.x || lo.x > areaHigh.x || hi.y < areaLow.y || lo.y > areaHigh.y)
            continue;
        FrameSignature state;
        state.Add(item.model);
        state.Add(item.renderer->mesh.get());
        state.Add(item.renderer->mesh->version);
        for (size_t s = 0; s < item.mesh->subMeshes.size(); ++s)
        {
            std::shared_ptr<Material> m = item.renderer->MaterialFor(s);
            state.Add(m && m->transparent);
        }
        // Its mesh is kept alive till the next frame: a new mesh at the same address is a new mesh.
        shadowSignature.Keep(item.renderer->mesh);
        const glm::ivec2 nearAt = sp.parts[partNear].first - nearArea.first;
        CasterState now{state.Value(),
                        {{glm::ivec2(glm::floor(lo / a.texel)) - a.first - 2,
                          glm::ivec2(glm::ceil(hi / a.texel)) - a.first + 2, partWhole},
                         {glm::ivec2(glm::floor(lo / nearArea.texel)) + nearAt - 2,
                          glm::ivec2(glm::ceil(hi / nearArea.texel)) + nearAt + 2, partNear}},
                        shadowFrame,
                        shadowFrame,
                        sp.fresh};
        auto [was, isNew] = casterStates.try_emplace(item.renderer, now);
        if (isNew)
            sp.mapPatches.insert(sp.mapPatches.end(), now.at,
                                 now.at + partCount); // moving until it stands a while
        else if (was->second.state != now.state)
        {
            sp.mapPatches.insert(sp.mapPatches.end(), now.at, now.at + partCount);
            sp.mapPatches.insert(sp.mapPatches.end(), was->second.at, was->second.at + partCount);
            if (was->second.still)
                sp.stillPatches.insert(sp.stillPatches.end(), was->second.at, was->second.at + partCount);
            now.still = false;
        }
        else
        {
            now.changed = was->second.changed;
            now.still = was->second.still || sp.fresh;
            if (!now.still && shadowFrame - now.changed >= settlePasses)
            {
                now.still = true;
                sp.settled.push_back({&item, {now.at[partWhole], now.at[partNear]}, true});
            }
        }
        was->second = now;
        sp.casters.push_back({&item, {now.at[partWhole], now.at[partNear]}, now.still});
    }
    for (auto it = casterStates.begin(); it != casterStates.end();) // casters of the last frame not here now
        if (it->second.seen != shadowFrame)
        {
            sp.mapPatches.insert(sp.mapPatches.end(), it->second.at, it->second.at + partCount);
            if (it->second.still)
                sp.stillPatches.insert(sp.stillPatches.end(), it->second.at, it->second.at + partCount);
            it = casterStates.erase(it);
        }
        else
            ++it;
    shadowCasters = static_cast<int>(sp.casters.size());
    movingShadowCasters = static_cast<int>(
        std::count_if(sp.casters.begin(), sp.casters.end(), [](const Caster& c) { return !c.still; }));
    if (sp.fresh)
    {
        sp.mapPatches.assign(sp.parts, sp.parts + partCount);
        sp.stillPatches.assign(sp.parts, sp.parts + partCount);
        sp.settled.clear();
    }
    else if (sp.nearFresh)
    {
        // The near part moved with the camera: both maps drawn whole there, what stood still in the still
        // casters' map.
        sp.stillPatches.push_back(sp.parts[partNear]);
        sp.mapPatches.push_back(sp.parts[partNear]);
    }
    // The still map changed there, so the map must be copied from it there too.
    sp.mapPatches.insert(sp.mapPatches.end(), sp.stillPatches.begin(), sp.stillPatches.end());
    MergePatches(sp.stillPatches);
    MergePatches(sp.mapPatches);
}

// Clipped to their part of the map; overlapping ones of a part merged until none overlap (a texel cleared
// twice would lose what was drawn there the first time).
void GlSceneRenderer::MergePatches(std::vector<Patch>& patches) const
{
    for (Patch& p : patches)
    {
        const Patch& part = shadowPass.parts[p.part];
        p.first = glm::max(p.first, part.first);
        p.last = glm::min(p.last, part.last);
    }
    std::erase_if(patches, [](const Patch& p) { return p.first.x >= p.last.x || p.first.y >= p.last.y; });
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < patches.size() && !merged; ++i)
            for (size_t j = i + 1; j < patches.size(); ++j)
            {
                const Patch& one = patches[i];
                const Patch& two = patches[j];
                if (one.part != two.part || one.last.x < two.first.x || two.last.x < one.first.x ||
                    one.last.y < two.first.y || two.last.y < one.first.y)
                    continue;
                patches[i] = {glm::min(one.first, two.first), glm::max(one.last, two.last), one.part};
                patches.erase(patches.begin() + static_cast<long>(j));
                merged = true;
                break;
            }
    }
}

// Phase 3: where the casters lie across the light, cell by cell, with the depth along the light of the
// nearest one to it: a receiver with no caster nearer to the light over any of its cells cannot be
// darkened by the map, and is drawn without reading it.
void GlSceneRenderer::MapShadowReach()
{
    const ShadowPass& sp = shadowPass;
    reachView = sp.view;
    reachFirst = shadowArea.first;
    reachTexel = shadowArea.texel;
    const glm::ivec2 texels = sp.parts[partWhole].last;
    reachCell = std::max(1, (std::max(texels.x, texels.y) + reachCellsEach - 1) / reachCellsEach);
    reachCells = glm::max((texels + reachCell - 1) / reachCell, glm::ivec2(1));
    reachNearest.assign(static_cast<size_t>(reachCells.x) * static_cast<size_t>(reachCells.y),
                        std::numeric_limits<float>::infinity());
    for (const Caster& caster : sp.casters)
    {
        glm::vec3 lo, hi;
        WorldBox(caster.item->low, caster.item->high, sp.view, lo, hi);
        const float nearest = -hi.z; // the light looks down -z
        const Patch& at = caster.at[partWhole];
        const glm::ivec2 c0 = glm::clamp(at.first / reachCell, glm::ivec2(0), reachCells - 1);
        const glm::ivec2 c1 = glm::clamp((at.last - 1) / reachCell, glm::ivec2(0), reachCells - 1);
        for (int y = c0.y; y <= c1.y; ++y)
            for (int x = c0.x; x <= c1.x; ++x)
            {
                float& cell = reachNearest[static_cast<size_t>(y) * static_cast<size_t>(reachCells.x) +
                                           static_cast<size_t>(x)];
                cell = std::min(cell, nearest);
            }
    }
}

// Phase 4: the still casters' map where it changed (cleared, then every still caster there drawn; a
// caster that settled is drawn over it as it is), then the map the lit shader reads where it changed:
// copied from the still map, the moving casters drawn over the copy.
void GlSceneRenderer::DrawShadowPatches()
{
    ShadowPass& sp = shadowPass;
    shadowCastersDrawn = shadowMapDraws = 0;
    shadowMapDrawn = true;
    shadowReused = sp.mapPatches.empty() && sp.stillPatches.empty() && sp.settled.empty();
    if (shadowReused)
        return;

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE); // thin geometry (planes, roads) casts from both sides
    depthOnly.Use();
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
    DrawCasters(sp.stillPatches, PatchStart::Clear, sp.casters, true);
    // Nearer depths only add to a depth map: a caster that settled joins it without clearing anything.
    if (!sp.settled.empty())
        DrawCasters({sp.parts, sp.parts + partCount}, PatchStart::AsItIs, sp.settled, true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    DrawMovingCasters(sp.mapPatches);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
}

// Into the bound draw framebuffer, patch by patch: the patch started as `start` says, then the casters of
// `casters` that are `still` (or moving) and reach into the patch drawn.
void GlSceneRenderer::DrawCasters(const std::vector<Patch>& patches, PatchStart start,
                                  const std::vector<Caster>& casters, bool still)
{
    drawnCasters.assign(casters.size(),
                        0); // each counted once, whatever the patches and parts it is drawn in
    int part = -1;
    for (const Patch& patch : patches)
    {
        if (patch.part != part)
        {
            // Each part drawn through its own view of the light, into its place in the texture.
            part = patch.part;
            const Patch& place = shadowPass.parts[part];
            glViewport(place.first.x, place.first.y, place.last.x - place.first.x,
                       place.last.y - place.first.y);
            glUniformMatrix4fv(depthOnly.Uniform("uViewProj"), 1, GL_FALSE,
                               glm::value_ptr(shadowPass.viewProjection[part]));
        }
        const glm::ivec2 size = patch.last - patch.first;
        glScissor(patch.first.x, patch.first.y, size.x, size.y);
        if (start == PatchStart::Clear)
            glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t c = 0; c < casters.size(); ++c)
        {
            const Caster& caster = casters[c];
            const Patch& at = caster.at[part];
            if (caster.still != still || at.last.x <= patch.first.x || at.first.x >= patch.last.x ||
                at.last.y <= patch.first.y || at.first.y >= patch.last.y)
                continue;
            const Item* item = caster.item;
            shadowCastersDrawn += drawnCasters[c] == 0 ? 1 : 0;
            drawnCasters[c] = 1;
            glUniformMatrix4fv(depthOnly.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item->model));
            glBindVertexArray(item->mesh->vao);
            for (size_t s = 0; s < item->mesh->subMeshes.size(); ++s)
            {
                std::shared_ptr<Material> m = item->renderer->MaterialFor(s);
                if (m && m->transparent)
                    continue;
                const GlMesh::Range& r = item->mesh->subMeshes[s];
                glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset));
                ++shadowMapDraws;
            }
        }
    }
}

// The map where anything changed: the still casters' map copied, then the moving casters drawn over it.
// They are many small meshes (the cars' parts), each a draw call that cost more than its pixels, so they
// go into one buffer of triangles placed in the world, kept from frame to frame, drawn once a part of the
// map after all its copies: a moving caster's triangles lie in its own patch, or where the map holds it
// unmoved already (drawing the same depths again changes nothing).
void GlSceneRenderer::DrawMovingCasters(const std::vector<Patch>& patches)
{
    const ShadowPass& sp = shadowPass;
    movingTriangles.clear();
    for (const Caster& caster : sp.casters)
    {
        if (caster.still || std::none_of(patches.begin(), patches.end(), [&](const Patch& p) {
                const Patch& at = caster.at[p.part];
                return at.last.x > p.first.x && at.first.x < p.last.x && at.last.y > p.first.y &&
                       at.first.y < p.last.y;
            }))
            continue;
        ++shadowCastersDrawn;
        const Mesh& mesh = *caster.item->renderer->mesh;
        const glm::mat4& model = caster.item->model;
        for (size_t s = 0; s < mesh.subMeshes.size(); ++s)
        {
            std::shared_ptr<Material> m = caster.item->renderer->MaterialFor(s);
            if (m && m->transparent)
                continue;
            for (uint32_t i : mesh.subMeshes[s])
                if (i < mesh.vertices.size())
                    movingTriangles.emplace_back(model * glm::vec4(mesh.vertices[i], 1.0f));
        }
    }
    const GLsizei count = static_cast<GLsizei>(movingTriangles.size() / 3 * 3);
    if (count > 0)
    {
        if (movingVao == 0)
        {
            glGenVertexArrays(1, &movingVao);
            glGenBuffers(1, &movingVbo);
            glBindVertexArray(movingVao);
            glBindBuffer(GL_ARRAY_BUFFER, movingVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
            movingCapacity = 0;
        }
        glBindVertexArray(movingVao);
        glBindBuffer(GL_ARRAY_BUFFER, movingVbo);
        const size_t bytes = movingTriangles.size() * sizeof(glm::vec3);
        if (bytes >
            movingCapacity) // grown, never made smaller: the cars' parts are much the same every frame
        {
            movingCapacity = std::max(bytes, 2 * movingCapacity);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(movingCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), movingTriangles.data());
        const glm::mat4 placed(1.0f);
        glUniformMatrix4fv(depthOnly.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(placed));
    }
    bool copied[partCount] = {};
    for (const Patch& patch : patches)
    {
        const glm::ivec2 size = patch.last - patch.first;
        glScissor(patch.first.x, patch.first.y, size.x, size.y);
        glBlitFramebuffer(patch.first.x, patch.first.y, patch.last.x, patch.last.y, patch.first.x,
                          patch.first.y, patch.last.x, patch.last.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        copied[patch.part] = true;
    }
    for (int part = 0; part < partCount && count > 0; ++part)
    {
        if (!copied[part])
            continue;
        const Patch& place = sp.parts[part];
        const glm::ivec2 size = place.last - place.first;
        glViewport(place.first.x, place.first.y, size.x, size.y);
        glScissor(place.first.x, place.first.y, size.x, size.y);
        glUniformMatrix4fv(depthOnly.Uniform("uViewProj"), 1, GL_FALSE,
                           glm::value_ptr(sp.viewProjection[part]));
        glDrawArrays(GL_TRIANGLES, 0, count);
        ++shadowMapDraws;
    }
}

bool GlSceneRenderer::MayBeShadowed(const Item& item) const
{
    if (reachNearest.empty())
        return true;
    glm::vec3 lo, hi;
    WorldBox(item.low, item.high, reachView, lo, hi);
    const float farthest = -lo.z;
    // Its texels with the reads' margin (the filter and the normal bias), as the casters have theirs.
    const glm::ivec2 first = glm::ivec2(glm::floor(glm::vec2(lo) / reachTexel)) - reachFirst - 2;
    const glm::ivec2 last = glm::ivec2(glm::ceil(glm::vec2(hi) / reachTexel)) - reachFirst + 2;
    const glm::ivec2 c0 = glm::clamp(first / reachCell, glm::ivec2(0), reachCells - 1);
    const glm::ivec2 c1 = glm::clamp((last - 1) / reachCell, glm::ivec2(0), reachCells - 1);
    if (last.x <= 0 || last.y <= 0 || first.x >= reachCells.x * reachCell || first.y >= reachCells.y * reachCell)
        return false; // wholly outside the map: the shader leaves it unshadowed too
    for (int y = c0.y; y <= c1.y; ++y)
        for (int x = c0.x; x <= c1.x; ++x)
            if (reachNearest[static_cast<size_t>(y) * static_cast<size_t>(reachCells.x) + static_cast<size_t>(x)] <
                farthest)
                return true;
    return false;
}

unsigned GlSceneRenderer::NearPart(const Item& item) const
{
    if (nearArea.size == 0)
        return 0u; // no near part

    // Its box across the light, wider by the normal bias (each pixel reads that far off itself).
    glm::vec2 lo, hi;
    LightBox(reachView, item, lo, hi);
    const float bias = std::fabs(passValues.shadowNormalBias);
    lo -= bias;
    hi += bias;
    if (hi.x < nearReadsLow.x || hi.y < nearReadsLow.y || lo.x > nearReadsHigh.x || lo.y > nearReadsHigh.y)
        return 0u; // wholly outside: the whole view's part alone
    if (glm::all(glm::greaterThanEqual(lo, nearReadsLow)) && glm::all(glm::lessThanEqual(hi, nearReadsHigh)))
        return litShadowNear;
    return litShadowNearSplit;
}

bool GlSceneRenderer::ReachesShadowLimits(const Item& item) const
{
    // The farthest corner of its box from the eye, against the shadow distance.
    const glm::vec3 eye = passValues.eye;
    const glm::vec3 far = glm::max(glm::abs(item.low - eye), glm::abs(item.high - eye));
    return glm::dot(far, far) >= passValues.shadowDistance * passValues.shadowDistance;
}

void GlSceneRenderer::Sign(Engine& engine, const Camera& camera, FrameSignature& signature) const
{
    // Everything Render reads, in the order it reads it.
    const glm::mat4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    signature.Add(vp);
    signature.Add(camera.GetTransform().Position());
    signature.Add(camera.clearColor);
    // A frame drawn while a lit variant was still compiling lacks what needs it: drawn again until none is.
    for (const auto& [features, v] : litVariants)
        if (v.shader && v.shader->Pending())
        {
            signature.Add(pass);
            break;
        }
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
    const bool shadowed = (passFeatures & (litHardShadows | litSoftShadows)) != 0 && item.renderer->receiveShadows &&
                          MayBeShadowed(item);
    const bool limits = shadowed && ReachesShadowLimits(item);
    const unsigned nearPart = shadowed ? NearPart(item) : 0u;
    if ((passFeatures & (litHardShadows | litSoftShadows)) != 0 && item.renderer->receiveShadows &&
        !transparentPass)
    {
        (shadowed ? shadowedReceivers : unshadowedReceivers) += 1;
        limitedReceivers += limits ? 1 : 0;
        nearReceivers += nearPart == litShadowNear ? 1 : 0;
        splitReceivers += nearPart == litShadowNearSplit ? 1 : 0;
    }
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
        else if (!item.renderer->receiveShadows || !shadowed)
            features &= ~(litHardShadows | litSoftShadows);
        else
            features |= (limits ? litShadowLimits : 0u) | nearPart;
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
    shadowedReceivers = unshadowedReceivers = limitedReceivers = nearReceivers = splitReceivers = 0;
    shadowCasters = shadowCastersDrawn = shadowMapDraws = 0; // none when no map is drawn at all
    shadowReused = false;
    reachNearest.clear();
    // What there is, in scene order, each with its world box and whether the camera can see it.
    std::vector<Item> items;
    const glm::vec3 eye = camera.GetTransform().Position();
    const Frustum frustum(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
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
        WorldBox(mesh->low, mesh->high, item.model, item.low, item.high);
        item.visible = frustum.Touches(item.low, item.high);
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
        passFeatures |= SoftShadows(*sun, quality) ? litSoftShadows : litHardShadows;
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

    // Opaque surfaces near to far, so hidden pixels fail the depth test before they are shaded.
    std::vector<Item> visible;
    for (const Item& item : items)
        if (item.visible)
            visible.push_back(item);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const Item& a, const Item& b) { return a.distance < b.distance; });
    for (const Item& item : visible)
        DrawItem(item, false);
    visibleItems = static_cast<int>(visible.size());

    // Transparent surfaces: far to near, ties in scene order, without writing depth.
    items.swap(visible);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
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
