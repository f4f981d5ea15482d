/*
 * Checks the pulsing emission of LeuchtScript by stepping frames and reading the colour back from
 * the first material the script holds. The pulse needs two things: activ set to true and
 * currentLevel at 0. SetOFF turns the colour black but the pulse keeps its place, so a later
 * switch-on continues from there.
 */
#include "PropsFixture.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/content/PropTemplates.h"
#include "game/race/LeuchtScript.h"
#include "game/shell/Values.h"

namespace {

float Emission(const LeuchtScript& glow)
{
    const engine::Color c = glow.mats.at(0)->GetColor("_EmissionColor");
    // The glow is a grey with full alpha, so the red channel can stand for the whole colour.
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_EQ(c.a, 1.0f);
    return c.r;
}

} // namespace

class LeuchtScriptTest : public PropsFixture
{
protected:
    LeuchtScript& Glow()
    {
        engine::SceneObject& root = Scene().Instantiate(content::TutorialGlowTemplate());
        Run(1); // before its first frame it takes its materials
        return *root.Get<LeuchtScript>();
    }
};

TEST_F(LeuchtScriptTest, PulsesFromBlackToHalfGreyAndBackEveryPointEightSeconds)
{
    StandardAssets::Values::currentLevel = 0;
    LeuchtScript& glow = Glow();
    ASSERT_EQ(LeuchtScript::scr, &glow);
    ASSERT_FALSE(glow.mats.empty());
    EXPECT_EQ(Emission(glow), 0.0f);

    glow.activ = true;
    struct Sample
    {
        int frames; // since switching on, 1/60 s each
        float want;
    };
    const Sample samples[] = {{12, 0.25f}, {24, 0.5f}, {36, 0.25f}, {48, 0.0f}, {60, 0.25f}, {72, 0.5f}};
    int ran = 0;
    for (const Sample& s : samples)
    {
        SCOPED_TRACE("after " + std::to_string(s.frames) + " frames");
        // The samples count from the switch-on, so only the difference is run. At 1.25 per second
        // 12 frames add 0.25, 24 reach the top at 0.5, and 48 are back at 0.
        Run(s.frames - ran);
        ran = s.frames;
        EXPECT_NEAR(Emission(glow), s.want, 1e-4f);
    }
}

TEST_F(LeuchtScriptTest, SetOffTurnsItBlackAndASwitchOnGoesOnWhereItStopped)
{
    StandardAssets::Values::currentLevel = 0;
    LeuchtScript& glow = Glow();
    glow.activ = true;
    Run(30); // past the top, falling: 0.5 - 6 frames of 1.25/60
    const float stoppedAt = glow.Intensity();
    EXPECT_NEAR(stoppedAt, 0.375f, 1e-4f);

    glow.SetOFF();
    EXPECT_FALSE(glow.activ);
    EXPECT_EQ(Emission(glow), 0.0f);
    Run(30);
    EXPECT_EQ(Emission(glow), 0.0f);

    // Falling from 0.375 for 6 frames takes off 0.125. A pulse restarted from black would show
    // 0.125 here instead of 0.25.
    glow.activ = true;
    Run(6);
    EXPECT_NEAR(Emission(glow), 0.25f, 1e-4f) << "falls on from where it stopped";
}

TEST_F(LeuchtScriptTest, NeverBlinksOutsideTheFirstLevelAndKeepsItsEmission)
{
    StandardAssets::Values::currentLevel = 1;
    LeuchtScript& glow = Glow();
    // Any colour written by the script would replace this grey; a running pulse would stand near
    // 0.167 after 40 frames.
    glow.mats.at(0)->SetColor("_EmissionColor", engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    glow.activ = true;
    Run(40);
    EXPECT_EQ(glow.Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(Emission(glow), 0.1f);
}

TEST_F(LeuchtScriptTest, LightsOnlyItsOwnMarkerNotAMaterialItShares)
{
    StandardAssets::Values::currentLevel = 0;
    auto shared = std::make_shared<engine::Material>("Shared");
    shared->emission = true;
    Scene().BeginBuild();
    engine::SceneObject& marker = Scene().Create("Marker");
    marker.Add<engine::MeshRenderer>(nullptr, shared);
    LeuchtScript& glow = marker.Add<LeuchtScript>();
    Scene().Create("Neighbour").Add<engine::MeshRenderer>(nullptr, shared);
    Scene().EndBuild();
    Run(1);

    glow.activ = true;
    Run(12);
    EXPECT_NEAR(Emission(glow), 0.25f, 1e-4f);
    // The script writes to a material of its own renderer; the shared one, which the neighbour was
    // given too, stays black.
    EXPECT_EQ(shared->GetColor("_EmissionColor"), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}
