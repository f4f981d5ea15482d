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
}

void GlRenderer::Render(Engine& engine, int width, int height)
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
    if (!sceneTarget.Ensure(width, height, 0, true))
    {
        Log::Error("render", "cannot make the frame buffer");
        return;
    }
    if (wantSamples > 0 && !msaaTarget.Ensure(width, height, wantSamples, true))
    {
        Log::Warning("render", std::to_string(wantSamples) + "x multisampling refused; drawing without it");
        wantSamples = 0;
    }
    if (wantSamples == 0)
        msaaTarget.Release();
    samples = wantSamples;
    const GlRenderTarget& drawTarget = samples > 0 ? msaaTarget : sceneTarget;

    // Cameras from low to high depth, ties in scene order; the first clears the frame.
    std::vector<Camera*> cameras;
    for (Camera* c : engine.scene.FindObjectsOfType<Camera>())
        if (c->Enabled() && !c->IsDestroyed())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras.empty())
    {
        drawTarget.Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Camera* main = Camera::Main();
    if (main == nullptr && !cameras.empty())
        main = cameras.back();
    glm::mat4 mainViewProjection(1.0f);
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        scene.Render(engine, *cameras[i], drawTarget, i == 0);
        particles.Render(engine, *cameras[i], scene.ViewProjection());
        if (cameras[i] == main)
            mainViewProjection = scene.ViewProjection();
    }
    if (samples > 0)
        msaaTarget.ResolveInto(sceneTarget);

    // Post-processing: the volumes' motion blur where the main camera stands, from its motion.
    blurApplied = false;
    const MotionBlurSettings blur =
        main ? PostProcessVolume::MotionBlurAt(main->GetTransform().Position()) : MotionBlurSettings{};
    if (blur.Active() && main && hasPrevious && blurTarget.Ensure(width, height, 0, false))
    {
        blurTarget.Bind();
        motionBlur.Apply(sceneTarget.ColorTexture(), sceneTarget.DepthTexture(), mainViewProjection,
                         previousViewProjection, blur.Shutter(), blur.sampleCount);
        blurApplied = true;
    }
    previousViewProjection = mainViewProjection;
    hasPrevious = main != nullptr;

    Frame().Bind();
    ui.Render(engine.scene, width, height);
}

void GlRenderer::BeginOverlay()
{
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
    if (!sceneTarget.Ensure(frameWidth, frameHeight, 0, true))
        return;
    sceneTarget.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
