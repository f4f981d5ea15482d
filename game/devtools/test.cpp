#include "game/devtools/test.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace StandardAssets {

void test::OnCreate()
{
    m_Blur = {};
    m_Blur.enabled.Override(true);
    m_Blur.shutterAngle.Override(180.0f);
    m_Blur.sampleCount.Override(0); // the effect's default number of taps

    // A quick volume: global, on its own object, with the blur as its only effect.
    engine::SceneObject& obj = GetEngine().scene.Create("Quick Volume");
    obj.SetLayer(Object().Layer());
    engine::PostProcessVolume& volume = obj.Add<engine::PostProcessVolume>();
    volume.isGlobal = true;
    volume.priority = 100.0f;
    volume.motionBlur = m_Blur;
    m_Volume = volume;
}

} // namespace StandardAssets
