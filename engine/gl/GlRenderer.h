#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/gl/FontLibrary.h"
#include "engine/gl/FrameSignature.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlMotionBlur.h"
#include "engine/gl/GlParticleRenderer.h"
#include "engine/gl/GlRenderTarget.h"
#include "engine/gl/GlSceneRenderer.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlUiPainter.h"
#include "engine/gl/GlUiRenderer.h"

namespace engine {

class Engine;

/// Where a frame goes in the window: its corner (x, y; origin bottom left) in a window of `windowWidth` x
/// `windowHeight` pixels; 0 x 0: a window the frame's own size.
struct GlWindowPlace
{
    int windowWidth = 0, windowHeight = 0, x = 0, y = 0;
};

/// The whole frame on GL: every camera's scene (multisampled when the quality settings ask, at the scene
/// scale), the post-processing volume's motion blur, then the interface at the window's full resolution.
/// The frame is drawn straight into the window when nothing needs an offscreen step (scale 1, no
/// multisampling, no blur), else the scene goes through one offscreen target into it; with KeepFrame the
/// whole frame is drawn offscreen instead, so ReadFrame() can read it at any time, and Present() copies it
/// to the window. Needs a current GL 3.3 core or GL ES 3.0 context (the window with a depth buffer).
class GlRenderer
{
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string* error);
    /// The context is gone (a phone's app went to the background): forget every GL name without
    /// touching GL; Init() rebuilds everything from the CPU copies.
    void Abandon();

    using WindowPlace = GlWindowPlace;
    /// Draws engine.scene as a frame of `width` x `height` pixels (into the window at `place`, or the kept
    /// frame). False when nothing the frame is made from has changed since the last one: nothing is drawn,
    /// the window (or the kept frame) still shows that one.
    bool Render(Engine& engine, int width, int height, WindowPlace place = {});
    /// Draw every frame offscreen and keep it (readable at any time, Present copies it) instead of straight
    /// into the window. Tests and screenshots; costs a full-screen copy a frame.
    void KeepFrame(bool keep);
    bool KeepsFrame() const { return keep; }
    /// The 3D scene's share of the frame's pixels each way (0.5 to 1); the interface stays at full size.
    void SetSceneScale(float scale);
    float SceneScale() const { return sceneScale; }
    /// false: the scene is drawn without multisampling whatever the quality asks (the render scale gave
    /// it up to hold the frame rate).
    void AllowMultisampling(bool allowed) { multisamplingAllowed = allowed; }
    /// false: shadows near the camera are drawn as coarse as the rest (the render scale gave the finer
    /// ones up to hold the frame rate).
    void AllowFineShadows(bool allowed);
    /// The scene's pixels in the last frame.
    int SceneWidth() const { return sceneWidth; }
    int SceneHeight() const { return sceneHeight; }
    /// The next Render draws, whatever changed (the frame was drawn over, or its buffers are new).
    void Invalidate() { invalid = true; }
    /// While the pointer is not held, a frame whose only change from the last drawn one is its particles
    /// (smoke drifting behind a waiting menu) is drawn only every `frames`th frame; 1 draws every frame.
    /// Only the picture waits: the game runs every frame as before.
    void SetIdleParticleInterval(int frames) { idleParticleInterval = frames < 1 ? 1 : frames; }
    /// Overlays drawn after Render (the alert panel): the painter on the frame, between these calls.
    void BeginOverlay();
    void EndOverlay();
    /// A kept frame: copies it to the default framebuffer (the window), which must be `width` x `height`.
    /// A frame drawn into the window is there already: nothing to do.
    void Present(int width, int height);
    /// A kept frame: copies it into the rectangle (x, y, width, height; origin bottom left) of a window of
    /// `windowWidth` x `windowHeight` pixels and paints the rest black: the letterboxed window.
    void Present(int windowWidth, int windowHeight, int x, int y, int width, int height);
    /// Only clears the frame and paints one quad on it: what an empty frame costs (into the window, or the
    /// kept frame).
    void RenderEmpty(int width, int height, WindowPlace place = {});
    /// The last frame as RGBA8 rows bottom up: the kept frame, or the window's back buffer (before it is
    /// swapped).
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    /// The multisampling in use (0: none), what the quality asked for, and whether the driver was asked.
    int SamplesAsked() const { return samplesAsked; }

    GlUiPainter& Painter() { return painter; }
    GlUiRenderer& Interface() { return ui; }
    FontLibrary& Fonts() { return fonts; }
    /// The 3D pass, for what it tells of the last frame (what it drew, culled, kept).
    const GlSceneRenderer& Scene() const { return scene; }
    const GlMeshCache& Meshes() const { return meshes; }
    const GlTextureCache& Textures() const { return textures; }
    int FrameWidth() const { return frameWidth; }
    int FrameHeight() const { return frameHeight; }
    int Samples() const { return samples; }
    bool MotionBlurApplied() const { return blurApplied; }

private:
    const GlRenderTarget& Frame() const { return keep ? keptTarget : windowTarget; }
    void PlaceWindow(int width, int height, WindowPlace place);
    void ClearBars(); // the window's letterbox bars, black
    int ChooseSampleCount(int asked);

    GlMeshCache meshes;
    GlTextureCache textures;
    FontLibrary fonts;
    GlSceneRenderer scene;
    GlParticleRenderer particles;
    GlMotionBlur motionBlur;
    GlUiPainter painter;
    GlUiRenderer ui;
    GlRenderTarget msaaTarget;   // multisampled scene, resolved into sceneTarget or the frame
    GlRenderTarget sceneTarget;  // the scene when it cannot go straight into the frame (scaled, blurred)
    GlRenderTarget keptTarget;   // the whole frame, kept (KeepFrame)
    GlRenderTarget windowTarget; // the window's rectangle
    bool keep = false;
    float sceneScale = 1.0f;
    bool multisamplingAllowed = true;
    int sceneWidth = 0, sceneHeight = 0;
    int samplesAsked = -1;       // the count the last choice was made for
    int samplesChosen = 0;
    glm::mat4 previousViewProjection{1.0f};
    bool hasPrevious = false;
    bool blurApplied = false;
    int frameWidth = 0, frameHeight = 0;
    WindowPlace place;
    int samples = 0;
    int maxSamples = 0;
    std::vector<int> offeredSamples; // sample counts the driver has, when it says
    int refusedSamples = 0; // a sample count the driver refused: not asked for again
    FrameSignature signature;
    std::vector<std::shared_ptr<const void>>
        signedSources; // the last frame's, kept alive (see FrameSignature)
    uint64_t lastSignature = 0;
    FrameSignature particleSignature; // the particles' part, apart so the rest can be told unchanged
    std::vector<std::shared_ptr<const void>> particleScratch;
    std::vector<std::shared_ptr<const void>> drawnParticleSources; // the last drawn frame's, kept alive
    uint64_t lastRestSignature = 0; // the last drawn frame's signature without its particles
    int idleParticleInterval = 1;
    int idleParticleWait = 0; // particle-only frames not drawn since the last drawn one
    bool invalid = true;
};

} // namespace engine
