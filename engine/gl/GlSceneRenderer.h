#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec3.hpp>

#include "engine/gl/FrameSignature.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlRenderTarget.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlTextureCache.h"

namespace engine {

class Camera;
class Engine;
class Light;
class MeshRenderer;

/// Draws the 3D scene for one camera: a shadow map for the first shadow-casting directional light
/// (hard or filtered, up to the quality settings' shadow distance), then opaque meshes lit by that
/// light, up to three point lights and flat ambient light, then transparent meshes far to near.
class GlSceneRenderer
{
public:
    static constexpr int maxPointLights = 3;

    GlSceneRenderer(GlMeshCache& meshes, GlTextureCache& textures) : meshes(meshes), textures(textures) {}

    bool Init(std::string* error);
    void Abandon();

    /// Renders into `target` (already made, bound by this call). `clear`: colour and depth cleared to
    /// the camera's clear colour first.
    void Render(Engine& engine, const Camera& camera, const GlRenderTarget& target, bool clear);

    /// Adds everything Render would draw for `camera` to `signature`: same signature, same picture.
    void Sign(Engine& engine, const Camera& camera, FrameSignature& signature) const;

    /// View-projection of the last Render, for the motion blur's reprojection.
    const glm::mat4& ViewProjection() const { return viewProjection; }
    int LastDrawCalls() const { return drawCalls; }
    bool LastFrameHadShadows() const { return shadowsDrawn; }
    /// Meshes in the camera's view in the last Render; the others were not drawn.
    int LastVisibleItems() const { return visibleItems; }
    /// Meshes that could throw a shadow into the last Render's view, and whether the map drawn for an
    /// earlier one was still right (then nothing was drawn into it).
    int LastShadowCasters() const { return shadowCasters; }
    bool LastShadowMapReused() const { return shadowReused; }
    /// Casters drawn into the map in the last Render: all of them when it was drawn whole, those near
    /// the ones that moved when only that part was drawn again, none when it was reused.
    int LastShadowCastersDrawn() const { return shadowCastersDrawn; }
    /// Receivers in the last Render drawn reading the map, and those drawn without because no caster
    /// nearer to the light lies across it from them.
    int LastShadowedReceivers() const { return shadowedReceivers; }
    int LastUnshadowedReceivers() const { return unshadowedReceivers; }
    /// Whether the last Render's shadows were filtered (soft) rather than one map read a pixel (hard).
    bool LastShadowsSoft() const { return shadowsDrawn && (passFeatures & litSoftShadows) != 0; }

private:
    struct Item
    {
        MeshRenderer* renderer = nullptr;
        const GlMesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        float distance = 0.0f;
        size_t order = 0;
        glm::vec3 low{0.0f}, high{0.0f}; // world box
        bool visible = true;             // the box touches the camera's view
    };
    // An item's box across the light: x, y of the light's view.
    static void LightBox(const glm::mat4& lightView, const Item& item, glm::vec2& low, glm::vec2& high);
    bool RenderShadowMap(Engine& engine, const Camera& camera, const Light& sun,
                         const std::vector<Item>& items);
    void DrawItem(const Item& item, bool transparentPass);
    bool MayBeShadowed(const Item& item) const; // a caster nearer to the light lies across from it

    // The lit program comes in variants, one per set of features a draw needs.
    enum LitFeature : unsigned
    {
        litTextured = 1u,
        litFractV = 2u, // the mesh repeats its v (Mesh::vRepeat)
        litUnlit = 4u,
        litHardShadows = 8u,
        litSoftShadows = 16u,
        litFog = 32u,
        litPointShift = 6u, // two bits: the point lights, 0..3
    };
    struct LitVariant
    {
        std::unique_ptr<GlShader> shader;
        uint64_t preparedPass = 0; // the pass whose shared values it holds
        bool failed = false;
    };
    // Values every lit program of a pass gets.
    struct PassValues
    {
        glm::vec3 ambient{0.0f}, sunDirection{0.0f, 1.0f, 0.0f}, sunColor{0.0f}, eye{0.0f};
        float shadowStrength = 0.0f, shadowBias = 0.0f, shadowNormalBias = 0.0f, shadowDistance = 0.0f;
        glm::vec3 pointPosition[maxPointLights]{}, pointColor[maxPointLights]{};
        float pointRange[maxPointLights]{};
        glm::vec3 fogColor{0.0f};
        glm::vec2 fogRange{0.0f};
    };
    bool EnsureShadowMap(const glm::ivec2& texels); // a map texture with room for `texels`
    GlShader* BuildLit(unsigned features, std::string* error); // nullptr when it does not compile
    void UseLit(unsigned features); // makes it current (may be none), with this pass's values

    GlMeshCache& meshes;
    GlTextureCache& textures;
    std::map<unsigned, LitVariant> litVariants;
    GlShader* current = nullptr; // the lit program in use in this pass
    bool itemUniformsSet = false; // the current program has the item's placement
    uint64_t pass = 0;
    unsigned passFeatures = 0; // shadows, point lights and fog of this pass
    PassValues passValues;
    GlShader depthOnly;
    GLuint shadowFbo = 0; // depth only, compared in the lit shader
    GLuint shadowDepth = 0;
    glm::ivec2 shadowMapSize{0}; // texels of the map texture
    glm::mat4 lightViewProjection{1.0f}; // world to the map's coordinates as the lit shader reads them
    glm::vec2 shadowExtent{1.0f};        // the part of the map drawn, as a fraction of its edge
    // The part of the light's view the map holds, in whole texels of the light's world-fixed grid.
    struct ShadowArea
    {
        float texel = 0.0f;
        glm::vec3 dir{0.0f};
        glm::ivec2 first{0}, last{0};
        float nearPlane = 0.0f, farPlane = 0.0f;
    };
    struct CasterState
    {
        uint64_t state = 0;     // place, mesh and materials
        glm::ivec2 first, last; // its texels in the map
        uint64_t seen = 0;      // the shadow pass that last found it
    };
    ShadowArea shadowArea;
    std::unordered_map<const MeshRenderer*, CasterState> casterStates; // of the last frame's casters
    uint64_t shadowFrame = 0;                                         // shadow passes so far
    FrameSignature shadowSignature; // keeps the casters' meshes alive till the next frame
    std::vector<std::shared_ptr<const void>> shadowSources;
    bool shadowMapDrawn = false; // the map holds the casters of casterStates
    int shadowCasters = 0;
    int shadowCastersDrawn = 0;
    bool shadowReused = false;
    int visibleItems = 0;
    float shadowTexelWorld = 0.0f; // world units covered by one shadow-map texel
    float shadowDepthRange = 1.0f; // world units between the light's near and far planes
    glm::mat4 viewProjection{1.0f};
    int drawCalls = 0;
    bool shadowsDrawn = false;
    // Where the casters reach across the light (see MayBeShadowed): cells of the map, each the depth
    // along the light of the nearest caster over it.
    static constexpr int reachCellsEach = 64; // cells along the map's longer side at most
    std::vector<float> reachNearest;
    glm::ivec2 reachCells{0};
    int reachCell = 1; // texels a cell
    glm::ivec2 reachFirst{0};
    float reachTexel = 1.0f;
    glm::mat4 reachView{1.0f};
    int shadowedReceivers = 0, unshadowedReceivers = 0;
};

} // namespace engine
