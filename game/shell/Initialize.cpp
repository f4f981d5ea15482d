#include "game/shell/Initialize.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "game/config/Config.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace StandardAssets {

void Initialize::OnCreate()
{
    engine::Engine& e = GetEngine();
    if (!scriptExists && e.scenes.ActiveIndex() != 0)
    {
        // Started in another scene: the process must begin in scene 0, where the loading screen waits for
        // the once-only work.
        e.scenes.LoadScene(0);
        return;
    }
    if (scriptExists)
        engine::Destroy(*this); // another start-up component took over earlier
    else
    {
        Object().DontDestroyOnLoad();
        scriptExists = true;
        // A phone may end an app in the background without warning: the file must be current by then.
        e.applicationPause.AddListener([](bool paused) {
            if (paused)
                SA::Hide::Save();
        });
        OnceOnlyWork();
    }
    SetLightSettings();
    SetQualitySettings();
}

void Initialize::OnceOnlyWork()
{
    // The pending count must come back down whatever happens in between, or the loading screen waits
    // forever.
    struct Pending
    {
        Pending() { LoadScript::maxOperation += 1; }
        ~Pending() { LoadScript::maxOperation -= 1; }
    } pending;

    SA::Hide::Load();
    SA::Hide::IsHapticAvailable();
    SA::Hide::ShowPrivacyPolicy();
    SA::Hide::Save();   // the file exists from the first run on
    ApplySoundSwitch(); // from the first frame, before any sound plays
}

void Initialize::ApplySoundSwitch()
{
    engine::AudioSystem& audio = engine::Engine::Current().GetSystem<engine::AudioSystem>();
    if (audio.Muted() == Values::soundOn)
        audio.SetMuted(!Values::soundOn);
}

void Initialize::CheckHaptic()
{
    if (hapticReady)
        return;
    hapticTime += GetTime().unscaledDeltaTime;
    if (hapticTime >= Config::GameSettings::hapticTime)
    {
        hapticReady = true;
        hapticTime = 0.0f;
    }
}

Initialize::Quality Initialize::GetQuality()
{
    const engine::AppServices& app = engine::Engine::Current().App();
    if (app.Platform() == engine::RuntimePlatform::Android &&
        app.SystemMemoryMB() < Config::QualitySettings::systemMemorySize)
        return Quality::Low;
    return Quality::High;
}

void Initialize::SetQualitySettings()
{
    engine::Engine& e = engine::Engine::Current();
    const Quality tier = GetQuality();
    auto& q = e.GetSystem<engine::QualitySettings>();

    q.vSyncCount = Config::QualitySettings::vSyncCount;
    q.targetFrameRate = Config::QualitySettings::targetFrameRate;
    e.input.multiTouchEnabled = Config::Settings::multiTouchEnabled;
    e.time.fixedDeltaTime = Config::QualitySettings::fixedDeltaTime;

    q.pixelLightCount = 4;
    q.masterTextureLimit = 0;
    q.anisotropicFiltering = engine::AnisotropicFiltering::ForceEnable;
    q.softParticles = true;
    q.realtimeReflectionProbes = true;
    q.billboardsFaceCameraPosition = true;
    q.resolutionScalingFixedDPIFactor = 1.0f;
    q.streamingMipmapsActive = false;

    q.shadows = engine::ShadowQuality::HardOnly;
    q.shadowmaskMode = engine::ShadowmaskMode::DistanceShadowmask;
    q.shadowProjection = engine::ShadowProjection::CloseFit;
    q.shadowDistance = 100.0f;
    q.shadowNearPlaneOffset = 3.0f;
    q.shadowCascades = 0;

    q.skinWeights = engine::SkinWeights::OneBone;
    q.lodBias = 2.0f;
    q.maximumLODLevel = 0;
    q.particleRaycastBudget = 4096;
    q.asyncUploadTimeSlice = 2;
    q.asyncUploadBufferSize = 16;
    q.asyncUploadPersistentBuffer = true;

    if (tier == Quality::High)
    {
        q.antiAliasing = 2;
        q.shadowResolution = engine::ShadowResolution::High;
    }
    else
    {
        q.antiAliasing = 0;
        q.shadowResolution = engine::ShadowResolution::Low;
    }
}

void Initialize::SetLightSettings()
{
    engine::Engine& e = engine::Engine::Current();
    auto& render = e.GetSystem<engine::RenderSettings>();
    render.ambientLight = Config::LightSettings::ambientLight;
    render.ambientMode = Config::LightSettings::ambientMode;

    if (!Config::LightSettings::searchAllLightsInScene)
        return;
    for (engine::Light* light : e.scene.FindObjectsOfType<engine::Light>())
    {
        if (!light->Enabled()) // on active objects only; may not be enabled yet in this build
            continue;
        light->color = Config::LightSettings::lightColor;
        light->shadowStrength = Config::LightSettings::shadowStrength;
        light->shadowNormalBias = Config::LightSettings::shadowNormalBias;
        light->shadowBias = Config::LightSettings::shadowBias;
        light->shadowNearPlane = Config::LightSettings::shadowNearPlane;
    }
}

} // namespace StandardAssets
