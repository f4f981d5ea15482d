#pragma once

#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// A motion-blur test: on creation it puts a global motion blur over the scene through a volume of its
/// own, on its object's layer, above the scene's volumes (priority 100). The volume stays for the scene.
class test : public engine::Component
{
public:
    engine::Ref<engine::PostProcessVolume> m_Volume;            // the volume it made
    inline static engine::PostProcessVolume::MotionBlur m_Blur; // the settings it gave that volume

protected:
    void OnCreate() override;
};

} // namespace StandardAssets
