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
///
/// The map holds two parts of the light's view side by side in one depth texture: the whole view up to
/// the shadow distance, and beside it the ground near the camera with texels `nearDetail` times finer,
/// so the edges of the shadows seen up close (the player's car's on the road) do not show the map's
/// texels as steps. Each pixel reads the map once, in the finer part where it lies inside it.
class GlSceneRenderer
{
public:
    static constexpr int maxPointLights = 3;
    /// The near part's texels are this many times finer than the whole view's, each way.
    static constexpr int nearDetail = 4;
    /// The near part covers the view up to this far from the camera (as far as it fits).
    static constexpr float nearDepth = 14.0f;
    /// A shadow caster unchanged for this many frames joins the still casters' map; until then it is
    /// drawn over a copy of that map wherever it, or another moving caster, changed the shadows.
    static constexpr uint64_t settlePasses = 30;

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
    /// Casters drawn in the last Render: all of them when the map was drawn whole; otherwise the moving
    /// ones over the parts of the map that changed, and the still ones where a caster stopped being still
    /// (it started moving or went); none when the map was reused.
    /// Each counts once a map, whatever the parts of it (the whole view, near the camera) it is drawn in.
    int LastShadowCastersDrawn() const { return shadowCastersDrawn; }
    /// The draws those took: one a caster's opaque sub-mesh, patch and part of a map.
    int LastShadowMapDraws() const { return shadowMapDraws; }
    /// Casters of the last Render drawn over the still casters' map each time it changes there: those
    /// that moved, turned up or changed in the last `settlePasses` frames.
    int LastMovingShadowCasters() const { return movingShadowCasters; }
    /// Receivers in the last Render drawn reading the map, and those drawn without because no caster
    /// nearer to the light lies across it from them.
    int LastShadowedReceivers() const { return shadowedReceivers; }
    int LastUnshadowedReceivers() const { return unshadowedReceivers; }
    /// Of the shadowed receivers, those that reach beyond the shadow distance, so each of their pixels
    /// tests for it; the others lie wholly nearer and skip the test.
    int LastLimitedReceivers() const { return limitedReceivers; }
    /// Of the shadowed receivers, those wholly in the near part of the map (they read only it), and those
    /// reaching into it and out (each pixel picks its part, at a little more work a pixel).
    int LastNearReceivers() const { return nearReceivers; }
    int LastSplitReceivers() const { return splitReceivers; }
    /// Whether the last Render's shadows were filtered (soft) rather than one map read a pixel (hard).
    bool LastShadowsSoft() const { return shadowsDrawn && (passFeatures & litSoftShadows) != 0; }
    /// World units a texel of the last Render's map covers: over the whole view, and near the camera.
    float LastShadowTexel() const { return shadowTexelWorld; }
    float LastNearShadowTexel() const { return shadowTexelWorld / static_cast<float>(nearDetail); }
    /// Whether the last Render drew the near part of the map anew, all of it (it follows the camera).
    bool LastNearShadowsRefitted() const { return nearRefitted; }
    /// The near part on (as made) or off: off, every pixel reads the whole view's part, a little less work a
    /// pixel on a software renderer (see the README's shadow figures) and coarser shadow edges up close.
    void SetNearShadows(bool on) { nearShadows = on; }
    bool NearShadows() const { return nearShadows; }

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

    // The shadow map, drawn in four phases (RenderShadowMap calls them in this order): where the map lies
    // and which part of it is needed, what casts into it and what changed since the last frame, where the
    // casters reach (for MayBeShadowed), then drawing only the parts that changed.
    enum Part // of the map texture
    {
        partWhole, // the whole view, up to the shadow distance
        partNear,  // beside it: the ground near the camera, `nearDetail` times finer
        partCount,
    };
    struct Patch // a rectangle of map texels of one part, last exclusive
    {
        glm::ivec2 first, last;
        int part = partWhole;
    };
    struct Caster
    {
        const Item* item;
        Patch at[partCount]; // its texels in each part, with the filter's margin
        bool still;          // drawn into the still casters' map
    };
    // What one shadow pass works out before it draws; kept between frames only for its storage.
    struct ShadowPass
    {
        glm::mat4 view{1.0f};                  // the light's view
        glm::mat4 viewProjection[partCount]{}; // world to each part's clip space, as it is drawn
        Patch parts[partCount];                // where each part lies in the texture
        bool fresh = false;                    // the area is new: both maps are drawn whole
        bool nearFresh = false;                // the near part moved: drawn whole in both maps
        std::vector<Caster> casters;
        std::vector<Patch> mapPatches;   // parts of the map to restore and draw the moving casters over
        std::vector<Patch> stillPatches; // parts of the still casters' map to draw again
        std::vector<Caster> settled;     // casters that stopped moving: added to the still map
    };
    bool RenderShadowMap(Engine& engine, const Camera& camera, const Light& sun,
                         const std::vector<Item>& items);
    bool FitShadowArea(Engine& engine, const Camera& camera, const Light& sun,
                       const std::vector<Item>& items);
    void FindShadowCasters(const std::vector<Item>& items);
    void MapShadowReach();
    void DrawShadowPatches();
    enum class PatchStart
    {
        Clear,  // nothing there
        AsItIs, // what the map holds there
    };
    void DrawCasters(const std::vector<Patch>& patches, PatchStart start, const std::vector<Caster>& casters,
                     bool still);
    void DrawMovingCasters(const std::vector<Patch>& patches);
    void MergePatches(std::vector<Patch>& patches) const;
    void DrawItem(const Item& item, bool transparentPass);
    bool MayBeShadowed(const Item& item) const; // a caster nearer to the light lies across from it
    // Part of it may lie beyond the shadow distance: its pixels must test for that.
    bool ReachesShadowLimits(const Item& item) const;
    // Which part of the map it reads: litShadowNear, litShadowNearSplit or none (the whole view's).
    unsigned NearPart(const Item& item) const;

    // The lit program comes in variants, one per set of features a draw needs.
    enum LitFeature : unsigned
    {
        litTextured = 1u,
        litFractV = 2u, // the mesh repeats its v (Mesh::vRepeat)
        litUnlit = 4u,
        litHardShadows = 8u,
        litSoftShadows = 16u,
        litFog = 32u,
        litShadowLimits = 256u,     // tests each pixel against the shadow distance
        litShadowNear = 512u,       // lies wholly in the near part of the map: reads only that
        litShadowNearSplit = 1024u, // reaches into the near part and out: each pixel picks its part
        litPointShift = 6u,         // two bits: the point lights, 0..3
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
    void DeleteShadowMaps();
    GlShader* BuildLit(unsigned features, std::string* error); // nullptr when it does not compile
    GlShader* FinishLit(unsigned features, LitVariant& v, std::string* error); // nullptr while compiling
    void UseLit(unsigned features); // makes it current (may be none), with this pass's values

    GlMeshCache& meshes;
    GlTextureCache& textures;
    std::map<unsigned, LitVariant> litVariants;
    GlShader* current = nullptr; // the lit program in use in this pass
    bool itemUniformsSet = false; // the current program has the item's placement
    uint64_t pass = 0;
    uint64_t finishedPass = 0; // the last pass that finished a lit variant's compile
    unsigned passFeatures = 0; // shadows, point lights and fog of this pass
    PassValues passValues;
    GlShader depthOnly;
    GLuint shadowFbo = 0; // depth only, compared in the lit shader
    GLuint shadowDepth = 0;
    glm::ivec2 shadowMapSize{0}; // texels of the map texture
    glm::mat4 lightViewProjection{1.0f}; // world to the map's coordinates as the lit shader reads them
    glm::vec2 shadowExtent{1.0f};        // the part of the map drawn, as a fraction of its edge
    glm::vec4 shadowNearReads{0.0f}; // the whole view's map coordinates to -1..1 across the near part's reads
    glm::vec4 shadowNearStep{0.0f};  // those to the near part's, less themselves: scale, offset
    glm::mat4 nearLightViewProjection{1.0f};           // world to the near part's map coordinates
    glm::vec2 nearReadsLow{0.0f}, nearReadsHigh{0.0f}; // shadowNearReads in the light's view
    // The part of the light's view the map holds, in whole texels of the light's world-fixed grid.
    struct ShadowArea
    {
        float texel = 0.0f;
        glm::vec3 dir{0.0f};
        glm::ivec2 first{0}, last{0};
        float nearPlane = 0.0f, farPlane = 0.0f;
    };
    // The near part: its first texel in its own grid (`nearDetail` to a texel of the whole view's) and
    // its size; it lies in the texture right of the whole view.
    struct NearArea
    {
        float texel = 0.0f;
        glm::vec3 dir{0.0f};
        glm::ivec2 first{0};
        int size = 0;
    };
    struct CasterState
    {
        uint64_t state = 0;     // place, mesh and materials
        Patch at[partCount];    // its texels in the map
        uint64_t seen = 0;      // the shadow pass that last found it
        uint64_t changed = 0;   // the shadow pass that last found it changed
        bool still = false;     // in the still casters' map
    };
    ShadowPass shadowPass;
    GLuint stillFbo = 0;   // the still casters' map: depth only, same size as the map, copied into it
    GLuint stillDepth = 0; // a renderbuffer
    ShadowArea shadowArea;
    NearArea nearArea;
    bool nearShadows = true;
    bool nearRefitted = false;
    std::unordered_map<const MeshRenderer*, CasterState> casterStates; // of the last frame's casters
    uint64_t shadowFrame = 0;                                         // shadow passes so far
    FrameSignature shadowSignature; // keeps the casters' meshes alive till the next frame
    std::vector<std::shared_ptr<const void>> shadowSources;
    bool shadowMapDrawn = false; // the map holds the casters of casterStates
    int shadowCasters = 0;
    int shadowCastersDrawn = 0;
    int shadowMapDraws = 0;
    std::vector<char> drawnCasters; // of the casters DrawCasters is drawing: counted yet
    // The moving casters' triangles placed in the world, three corners each, and the buffer they are drawn
    // from (kept between frames, grown as needed).
    std::vector<glm::vec3> movingTriangles;
    GLuint movingVao = 0, movingVbo = 0;
    size_t movingCapacity = 0; // bytes
    int movingShadowCasters = 0;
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
    int shadowedReceivers = 0, unshadowedReceivers = 0, limitedReceivers = 0;
    int nearReceivers = 0, splitReceivers = 0;
};

} // namespace engine
