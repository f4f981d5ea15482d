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

/// The whole frame on GL: every camera's scene (multisampled when the quality settings ask), the
/// post-processing volume's motion blur, then the interface, into an offscreen frame that Present()
/// copies to the window and ReadFrame() reads back. Needs a current GL 3.3 core or GL ES 3.0 context.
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

    /// Draws engine.scene into the offscreen frame of `width` x `height` pixels. False when nothing the
    /// frame is made from has changed since the last one: the frame then still holds that one.
    bool Render(Engine& engine, int width, int height);
    /// The next Render draws, whatever changed (the frame was drawn over, or its buffers are new).
    void Invalidate() { invalid = true; }
    /// While the pointer is not held, a frame whose only change from the last drawn one is its particles
    /// (smoke drifting behind a waiting menu) is drawn only every `frames`th frame; 1 draws every frame.
    /// Only the picture waits: the game runs every frame as before.
    void SetIdleParticleInterval(int frames) { idleParticleInterval = frames < 1 ? 1 : frames; }
    /// Overlays drawn after Render (the alert panel): the painter on the frame, between these calls.
    void BeginOverlay();
    void EndOverlay();
    /// Copies the frame to the default framebuffer (the window), which must be `width` x `height`.
    void Present(int width, int height);
    /// Copies the frame into the rectangle (x, y, width, height; origin bottom left) of a window of
    /// `windowWidth` x `windowHeight` pixels and paints the rest black: the letterboxed window.
    void Present(int windowWidth, int windowHeight, int x, int y, int width, int height);
    /// Only clears the frame and paints one quad on it: what an empty frame costs.
    void RenderEmpty(int width, int height);
    /// The last frame as RGBA8 rows bottom up.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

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
    const GlRenderTarget& Frame() const { return blurApplied ? blurTarget : sceneTarget; }

    GlMeshCache meshes;
    GlTextureCache textures;
    FontLibrary fonts;
    GlSceneRenderer scene;
    GlParticleRenderer particles;
    GlMotionBlur motionBlur;
    GlUiPainter painter;
    GlUiRenderer ui;
    GlRenderTarget msaaTarget;  // multisampled scene, resolved into sceneTarget
    GlRenderTarget sceneTarget; // colour and depth textures
    GlRenderTarget blurTarget;  // the blurred frame
    glm::mat4 previousViewProjection{1.0f};
    bool hasPrevious = false;
    bool blurApplied = false;
    int frameWidth = 0, frameHeight = 0;
    int samples = 0;
    int maxSamples = 0;
    std::vector<GLint> offeredSamples; // sample counts the driver has, when it says
    int refusedSamples = 0; // a sample count the driver refused or rounded up: not asked for again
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
