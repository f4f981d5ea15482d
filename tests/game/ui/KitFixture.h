#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DesignGuard.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/Resources.h"

namespace kittest {

// Colours of the kit are computed in floats: equal to within float rounding.
inline void ExpectColor(const engine::Color& got, const engine::Color& want, const std::string& what = "")
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

// A headless engine with the kit's Resources in its scene; design settings are put back afterwards.
class KitFixture : public ::testing::Test
{
protected:
    KitFixture()
    {
        StandardAssets::Resources::RegisterFonts();
        resources = &Scene().Create("Resources").Add<StandardAssets::Resources>();
    }
    ~KitFixture() override { StandardAssets::Resources::scr = nullptr; }

    engine::Scene& Scene() { return headless.ActiveScene(); }
    engine::SceneObject& Make(const char* name, engine::SceneObject* parent = nullptr)
    {
        return Scene().Create(name, parent);
    }
    void Frames(int64_t n) { headless.RunFrames(n); }
    void PauseGameTime() { headless.GetEngine().time.timeScale = 0.0f; }
    float Dt() const { return 1.0f / 60.0f; }

    DesignGuard guard;
    engine::HeadlessEngine headless;
    StandardAssets::Resources* resources = nullptr;
};

} // namespace kittest
