#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/SampleCount.h"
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
    // The counts the driver has for the frame's colour. WebGL 2 refuses this query (GL_NUM_SAMPLE_COUNTS is
    // not one of its names): there any count up to GL_MAX_SAMPLES is asked for, and the one granted read back.
    offeredSamples.clear();
    const bool canQuery =
#ifdef __EMSCRIPTEN__
        false;
#else
        !epoxy_is_desktop_gl() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query");
#endif
    if (canQuery)
    {
        GLint n = 0;
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
        if (n > 0)
        {
            std::vector<GLint> counts(static_cast<size_t>(n));
            glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, counts.data());
            offeredSamples.assign(counts.begin(), counts.end());
        }
    }
    samplesAsked = -1;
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
    keptTarget.Abandon();
    windowTarget.Abandon();
    hasPrevious = false;
    invalid = true;
}

void GlRenderer::KeepFrame(bool on)
{
    if (on == keep)
        return;
    keep = on;
    invalid = true;
    if (!keep)
        keptTarget.Release();
}

void GlRenderer::SetSceneScale(float scale)
{
    sceneScale = std::clamp(scale, 0.5f, 1.0f);
}

void GlRenderer::AllowFineShadows(bool allowed)
{
    if (scene.NearShadows() == allowed)
        return;
    scene.SetNearShadows(allowed);
    invalid = true; // the shadows up close change, though nothing in the scene did
}

int GlRenderer::ChooseSampleCount(int asked)
{
    if (asked == samplesAsked)
        return samplesChosen;
    samplesAsked = asked;
    std::vector<int> offered;
    for (int n : offeredSamples)
        if (n != refusedSamples)
            offered.push_back(n);
    samplesChosen = ChooseSamples(asked, offered, refusedSamples > 0 ? std::min(maxSamples, refusedSamples - 1) : maxSamples);
    if (asked > 1)
    {
        std::string list;
        for (int n : offeredSamples)
            list += (list.empty() ? "" : ", ") + std::to_string(n);
        Log::Debug("render", std::to_string(asked) + "x antialiasing asked: " +
                                 (samplesChosen > 0 ? std::to_string(samplesChosen) + "x multisampling"
                                                    : std::string("none offered, drawn without")) +
                                 " (offered: " + (list.empty() ? "up to " + std::to_string(maxSamples) : list) + ")");
    }
    return samplesChosen;
}

void GlRenderer::PlaceWindow(int width, int height, WindowPlace place)
{
    if (place.windowWidth <= 0 || place.windowHeight <= 0)
        place = {width, height, 0, 0};
    windowTarget.UseWindow(place.windowWidth, place.windowHeight, place.x, place.y, width, height);
}

void GlRenderer::ClearBars()
{
    const GlRenderTarget& w = windowTarget;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (w.X() > 0 || w.Y() > 0 || w.Width() < place.windowWidth || w.Height() < place.windowHeight)
    {
        glViewport(0, 0, place.windowWidth, place.windowHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

bool GlRenderer::Render(Engine& engine, int width, int height, WindowPlace where)
{
    width = std::max(1, width);
    height = std::max(1, height);
    frameWidth = width;
    frameHeight = height;
    if (where.windowWidth <= 0 || where.windowHeight <= 0)
        where = {width, height, 0, 0};
    place = where;
    PlaceWindow(width, height, where);
    meshes.Collect();
    textures.Collect();

    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    int wantSamples = multisamplingAllowed ? ChooseSampleCount(quality.antiAliasing) : 0;
    const int sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale)));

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
    signature.Add(where);
    signature.Add(keep);
    signature.Add(sceneW);
    signature.Add(sceneH);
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
    if (!invalid && Frame().Ready())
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

    // The frame: the window, or the kept target. The scene goes straight into it when nothing stands
    // between: same size, one sample, no blur; else into its own target, then one pass into the frame.
    if (keep && !keptTarget.Ensure(width, height, 0, true))
    {
        Log::Error("render", "cannot make the frame buffer");
        painter.Cancel();
        invalid = true;
        return false;
    }
    const GlRenderTarget& frame = Frame();
    if (!keep)
        ClearBars();
    bool multisampled = wantSamples > 0 && msaaTarget.Ensure(sceneW, sceneH, wantSamples, true);
    if (wantSamples > 0 && !multisampled)
    {
        Log::Warning("render", std::to_string(wantSamples) + "x multisampling refused; drawing without it");
        refusedSamples = wantSamples;
        samplesAsked = -1;
        wantSamples = 0;
    }
    else if (multisampled && msaaTarget.GrantedSamples() != samples)
        Log::Debug("render", std::to_string(msaaTarget.GrantedSamples()) + "x multisampling granted");
    if (wantSamples == 0)
        msaaTarget.Release();
    samples = multisampled ? msaaTarget.GrantedSamples() : 0;
    const bool sameSize = sceneW == width && sceneH == height;
    const bool direct = sameSize && !multisampled && !wantBlur;
    // A multisampled scene resolves straight into a frame of its size unless the blur needs its depth.
    // GL ES and WebGL resolve only into the same rectangle (no letterbox offset) of the same format: a
    // window's format is the platform's (WebGL's canvas without alpha is RGB8, the scene RGBA8), and a
    // refused resolve leaves the scene black, so there it resolves into a kept frame of our own only.
    bool desktopGl = false;
#ifndef __EMSCRIPTEN__
    desktopGl = epoxy_is_desktop_gl();
#endif
    const bool resolveIntoFrame =
        multisampled && sameSize && !wantBlur && (desktopGl || (keep && frame.X() == 0 && frame.Y() == 0));
    const bool needSceneTarget = !direct && !resolveIntoFrame;
    if (needSceneTarget && !sceneTarget.Ensure(sceneW, sceneH, 0, !multisampled || wantBlur))
    {
        Log::Error("render", "cannot make the scene's buffer");
        painter.Cancel();
        invalid = true;
        return false;
    }
    if (!needSceneTarget)
        sceneTarget.Release();
    sceneWidth = sceneW;
    sceneHeight = sceneH;
    const GlRenderTarget& drawTarget = multisampled ? msaaTarget : direct ? frame : sceneTarget;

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
    if (multisampled)
        msaaTarget.ResolveInto(resolveIntoFrame ? frame : sceneTarget, wantBlur); // depth only for the blur

    // Post-processing: the volumes' motion blur where the main camera stands, from its motion, drawn into
    // the frame (stretched to it); a camera that did not move blurs nothing.
    blurApplied = false;
    if (needSceneTarget)
    {
        if (wantBlur && mainViewProjection != previousViewProjection)
        {
            frame.Bind();
            blurApplied = motionBlur.Apply(sceneTarget.ColorTexture(), sceneTarget.DepthTexture(), mainViewProjection,
                                           previousViewProjection, blur.Shutter(), blur.sampleCount);
        }
        if (!blurApplied)
            sceneTarget.BlitInto(frame);
    }
    previousViewProjection = mainViewProjection;
    hasPrevious = main != nullptr;

    frame.Bind();
    painter.SetOrigin(frame.X(), frame.Y());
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
    painter.SetOrigin(Frame().X(), Frame().Y());
    painter.End();
}

void GlRenderer::RenderEmpty(int width, int height, WindowPlace where)
{
    frameWidth = std::max(1, width);
    frameHeight = std::max(1, height);
    if (where.windowWidth <= 0 || where.windowHeight <= 0)
        where = {frameWidth, frameHeight, 0, 0};
    place = where;
    PlaceWindow(frameWidth, frameHeight, where);
    blurApplied = false;
    invalid = true;
    // The frame's buffers as they are: an empty frame needs no new buffers.
    if (keep && !keptTarget.Ensure(frameWidth, frameHeight, 0, keptTarget.Framebuffer() == 0 || keptTarget.HasDepth()))
        return;
    if (!keep)
        ClearBars();
    Frame().Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    painter.Begin(frameWidth, frameHeight);
    PaintRect quad;
    quad.rect = {frameWidth * 0.25f, frameHeight * 0.25f, frameWidth * 0.5f, frameHeight * 0.5f};
    painter.Draw(quad);
    painter.SetOrigin(Frame().X(), Frame().Y());
    painter.End();
}

void GlRenderer::Present(int width, int height)
{
    Present(width, height, 0, 0, width, height);
}

void GlRenderer::Present(int windowWidth, int windowHeight, int x, int y, int width, int height)
{
    if (!keep || !keptTarget.Ready())
        return; // drawn into the window already
    const GlRenderTarget& frame = keptTarget;
    glDisable(GL_SCISSOR_TEST);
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
    if (!frame.Ready() || frame.Width() <= 0)
        return false;
    width = frame.Width();
    height = frame.Height();
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
    if (frame.IsWindow())
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(frame.X(), frame.Y(), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame is opaque; blending may leave alpha below one where the interface is translucent.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace engine
