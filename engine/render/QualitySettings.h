#pragma once

#include "engine/core/System.h"

namespace engine {

enum class ShadowQuality
{
    Disable,
    HardOnly,
    All,
};

enum class ShadowmaskMode
{
    Shadowmask,
    DistanceShadowmask,
};

enum class ShadowProjection
{
    CloseFit,
    StableFit,
};

enum class ShadowResolution
{
    Low,
    Medium,
    High,
    VeryHigh,
};

enum class SkinWeights
{
    OneBone,
    TwoBones,
    FourBones,
    Unlimited,
};

enum class AnisotropicFiltering
{
    Disable,
    Enable,
    ForceEnable,
};

/// Rendering quality chosen at start-up. The window back end and the renderer read it every frame, so a
/// change applies from the next frame. Reached with Engine::Current().GetSystem<QualitySettings>().
class QualitySettings : public System
{
public:
    int vSyncCount = 1;         ///< 0: no wait; n: swap every n-th refresh
    int targetFrameRate = -1;   ///< frames per second; -1: as fast as allowed
    int antiAliasing = 0;       ///< MSAA samples: 0, 2, 4 or 8
    int pixelLightCount = 4;    ///< lights shaded per pixel, the rest per vertex
    int masterTextureLimit = 0; ///< 0 full size, 1 half, 2 quarter ...
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    bool softParticles = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float resolutionScalingFixedDPIFactor = 1.0f;
    bool streamingMipmapsActive = false;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowmaskMode shadowmaskMode = ShadowmaskMode::Shadowmask;
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
    float shadowDistance = 150.0f;      ///< world units from the camera
    float shadowNearPlaneOffset = 3.0f; ///< world units
    int shadowCascades = 0;             ///< 0 or 1: one map; 2 or 4 cascades
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    SkinWeights skinWeights = SkinWeights::FourBones;
    float lodBias = 1.0f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 256;
    int asyncUploadTimeSlice = 2;   ///< ms per frame
    int asyncUploadBufferSize = 16; ///< MB
    bool asyncUploadPersistentBuffer = true;

    /// Edge length in texels of the shadow map for `shadowResolution` (512 up to 4096).
    int ShadowMapSize() const;

    void HashState(StateHasher& hash) const override;
};

} // namespace engine
