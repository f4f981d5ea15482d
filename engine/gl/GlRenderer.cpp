#include "engine/gl/GlRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"

namespace engine {

GlRenderer::GlRenderer() : scene(meshes, textures), particles(textures), ui(painter, textures, fonts)
{
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error)
{
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The counts the driver has for the frame's colour, so one it would round up is never allocated.
    offeredSamples.clear();
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query"))
    {
        GLint n = 0;
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
        if (n > 0)
        {
            offeredSamples.resize(static_cast<size_t>(n));
            glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, offeredSamples.data());
        }
    }
    return scene.Init(error) && particles.Init(error) && motionBlur.Init(error) && painter.Init(error);
}

void GlRenderer::Abandon()
{
    meshes.Abandon();
    textures.Abandon();
    scene.Abandon();
    particles.Abandon();
    motionBlur.Abandon();
    painter.Abandon();
    msaaTarget.Abandon();
    sceneTarget.Abandon();
    blurTarget.Abandon();
    hasPrevious = false;
    invalid = true;
}

bool GlRenderer::Render(Engine& engine, int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    frameWidth = width;
    frameHeight = height;
    meshes.Collect();
    textures.Collect();

    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    int wantSamples = std::clamp(quality.antiAliasing, 0, std::max(0, maxSamples));
    if (wantSamples == 1)
        wantSamples = 0;

    // Cameras from low to high depth, ties in scene order; the first clears the frame.
    std::vector<Camera*> cameras;
    for (Camera* c : engine.scene.FindObjectsOfType<Camera>())
        if (c->Enabled() && !c->IsDestroyed())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Camera* main = Camera::Main();
    if (main == nullptr && !cameras.empty())
        main = cameras.back();
    const MotionBlurSettings blur =
        main ? PostProcessVolume::MotionBlurAt(main->GetTransform().Position()) : MotionBlurSettings{};
    const bool wantBlur = blur.Active() && main && hasPrevious;

    // The interface is only gathered here: with the scene's signature it tells whether this frame would
    // come out as the last one did. Then the last one stays as it is.
    ui.Gather(engine.scene, width, height);
    signature.Reset(signedSources);
    signature.Add(width);
    signature.Add(height);
    signature.Add(wantSamples);
    for (const Camera* c : cameras)
    {
        scene.Sign(engine, *c, signature);
        signature.Add(c == main);
    }
    signature.Add(wantBlur);
    if (wantBlur)
    {
        signature.Add(blur.Shutter());
        signature.Add(blur.sampleCount);
        signature.Add(previousViewProjection);
    }
    painter.Sign(signature);
    signature.Add(textures.Uploads());
    const uint64_t restSignature = signature.Value();
    particleSignature.Reset(particleScratch);
    particles.Sign(engine, particleSignature);
    signature.Add(particleSignature.Value());
    if (!invalid && Frame().Framebuffer() != 0)
    {
        // Nothing but particles moved and nobody touches the screen: the picture can wait a few frames.
        // Frames since the last drawn one count, so the first change after a still stretch shows at once.
        idleParticleWait = std::min(idleParticleWait + 1, idleParticleInterval);
        const bool same = signature.Value() == lastSignature;
        const bool onlyParticlesWait = restSignature == lastRestSignature && !engine.input.PointerHeld() &&
                                       idleParticleWait < idleParticleInterval;
        if (same || onlyParticlesWait)
        {
            painter.Cancel();
            return false;
        }
    }
    lastSignature = signature.Value();
    lastRestSignature = restSignature;
    idleParticleWait = 0;
    particleSignature.Reset(drawnParticleSources); // this frame's particle sources stay alive with it
    invalid = false;

    // Multisampled, the scene keeps its depth in the multisampled buffer; the resolved frame needs one only
    // for the motion blur to read.
    // A count the driver refused, or rounded up (llvmpipe gives 4 for 2: twice the memory and the pixel
    // work the quality asked for), is not tried again: the frame is drawn without multisampling.
    if (wantSamples > 0 && wantSamples != refusedSamples && !offeredSamples.empty() &&
        std::find(offeredSamples.begin(), offeredSamples.end(), wantSamples) == offeredSamples.end())
    {
        Log::Warning("render", std::to_string(wantSamples) + "x multisampling is not offered here; drawing without it");
        refusedSamples = wantSamples;
    }
    if (wantSamples > 0 && wantSamples == refusedSamples)
        wantSamples = 0;
    bool multisampled = wantSamples > 0 && msaaTarget.Ensure(width, height, wantSamples, true);
    if (multisampled && msaaTarget.GrantedSamples() > wantSamples)
    {
        Log::Warning("render", std::to_string(wantSamples) + "x multisampling comes as " +
                                   std::to_string(msaaTarget.GrantedSamples()) + "x here; drawing without it");
        multisampled = false;
        refusedSamples = wantSamples;
        wantSamples = 0;
    }
    else if (wantSamples > 0 && !multisampled)
    {
        Log::Warning("render", std::to_string(wantSamples) + "x multisampling refused; drawing without it");
        refusedSamples = wantSamples;
        wantSamples = 0;
    }
    if (!sceneTarget.Ensure(width, height, 0, !multisampled || wantBlur))
    {
        Log::Error("render", "cannot make the frame buffer");
        painter.Cancel();
        invalid = true;
        return false;
    }
    if (wantSamples == 0)
        msaaTarget.Release();
    samples = wantSamples;
    const GlRenderTarget& drawTarget = samples > 0 ? msaaTarget : sceneTarget;

    if (cameras.empty())
    {
        drawTarget.Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glm::mat4 mainViewProjection(1.0f);
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        scene.Render(engine, *cameras[i], drawTarget, i == 0);
        particles.Render(engine, *cameras[i], scene.ViewProjection());
        if (cameras[i] == main)
            mainViewProjection = scene.ViewProjection();
    }
    if (samples > 0)
        msaaTarget.ResolveInto(sceneTarget, wantBlur); // depth only for the blur

    // Post-processing: the volumes' motion blur where the main camera stands, from its motion.
    blurApplied = false;
    // A camera that did not move blurs nothing: the frame is shown as drawn.
    if (wantBlur && mainViewProjection != previousViewProjection && blurTarget.Ensure(width, height, 0, false))
    {
        blurTarget.Bind();
        blurApplied = motionBlur.Apply(sceneTarget.ColorTexture(), sceneTarget.DepthTexture(), mainViewProjection,
                                       previousViewProjection, blur.Shutter(), blur.sampleCount);
    }
    previousViewProjection = mainViewProjection;
    hasPrevious = main != nullptr;

    Frame().Bind();
    painter.End();
    return true;
}

void GlRenderer::BeginOverlay()
{
    invalid = true; // the frame no longer shows only the scene
    Frame().Bind();
    painter.Begin(frameWidth, frameHeight);
}

void GlRenderer::EndOverlay()
{
    painter.End();
}

void GlRenderer::RenderEmpty(int width, int height)
{
    frameWidth = std::max(1, width);
    frameHeight = std::max(1, height);
    blurApplied = false;
    invalid = true;
    // The frame's buffers as they are: an empty frame needs no depth, nor new buffers.
    if (!sceneTarget.Ensure(frameWidth, frameHeight, 0, sceneTarget.Framebuffer() != 0 && sceneTarget.HasDepth()))
        return;
    sceneTarget.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    painter.Begin(frameWidth, frameHeight);
    PaintRect quad;
    quad.rect = {frameWidth * 0.25f, frameHeight * 0.25f, frameWidth * 0.5f, frameHeight * 0.5f};
    painter.Draw(quad);
    painter.End();
}

void GlRenderer::Present(int width, int height)
{
    Present(width, height, 0, 0, width, height);
}

void GlRenderer::Present(int windowWidth, int windowHeight, int x, int y, int width, int height)
{
    const GlRenderTarget& frame = Frame();
    if (frame.Framebuffer() == 0)
        return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (x > 0 || y > 0 || width < windowWidth || height < windowHeight)
    {
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
    glBlitFramebuffer(0, 0, frame.Width(), frame.Height(), x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      frame.Width() == width && frame.Height() == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height)
{
    const GlRenderTarget& frame = Frame();
    if (frame.Framebuffer() == 0)
        return false;
    width = frame.Width();
    height = frame.Height();
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame is opaque; blending may leave alpha below one where the interface is translucent.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace engine
