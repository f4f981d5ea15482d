// The race interface: what the race's components need of it in every edition, and a look of its own
// for each edition.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/EditionLayouts.h"
#include "game/content/RaceHud.h"
#include "game/content/ShellScenesUi.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/ResetProcessStatics.h"

namespace {

using StandardAssets::Config;
using StandardAssets::Version;

constexpr Version editions[] = {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker};
constexpr const char* editionNames[] = {"tavrol", "quimsel", "ardune", "pelsker"};

// A game canvas in one edition, with or without the shell's end panels, and the race interface on it.
class RaceHudFixture : public ::testing::Test
{
protected:
    ~RaceHudFixture() override
    {
        StandardAssets::ResetProcessStatics();
        Config::SelectEdition(Config::DesignVersion::built.version);
    }

    content::RaceHud Build(Version edition, bool withPanels)
    {
        Config::SelectEdition(edition);
        engine::Scene& scene = headless.ActiveScene();
        canvas = &content::ui::Canvas(scene, "GameCanvas", StandardAssets::CanvasType::Game, 5);
        if (withPanels)
        {
            auto& game = scene.Create("GameController").Add<StandardAssets::GameScript>();
            for (Version v : editions)
                content::editions::BuildGamePanels(scene, *canvas, v, game);
        }
        return content::BuildRaceHud(scene, *canvas);
    }

    static bool Under(const engine::SceneObject& child, const engine::SceneObject& ancestor)
    {
        return child.transform.IsChildOf(ancestor.transform);
    }

    static engine::Animator& AnimatorOf(engine::SceneObject* obj)
    {
        engine::Animator* a = obj ? obj->Get<engine::Animator>() : nullptr;
        if (!a)
            throw std::runtime_error("no animator");
        return *a;
    }

    static bool HasState(const engine::Animator& a, int layer, const char* state)
    {
        const engine::AnimatorController* c = a.Controller();
        return c && layer < static_cast<int>(c->layers.size()) &&
               c->layers[static_cast<size_t>(layer)].FindState(state) >= 0;
    }

    // The screen point of an object's pivot, pixels.
    static glm::vec2 PivotOnScreen(const engine::SceneObject& obj)
    {
        return engine::RectTransform::PlaceOf(obj).origin;
    }

    engine::HeadlessEngine headless;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(RaceHudFixture, GivesTheRaceEverythingItDrivesInEveryEdition)
{
    for (Version edition : editions)
    {
        SCOPED_TRACE(editionNames[static_cast<int>(edition)]);
        const content::RaceHud hud = Build(edition, true);
        ASSERT_TRUE(hud.inkBar && hud.inkFill && hud.inkMarker && hud.speedBar && hud.speedFill &&
                    hud.countdown && hud.feedback && hud.feedbackScale && hud.feedbackText &&
                    hud.tutorialText && hud.placeDisplay && hud.placeText && hud.finalPlaceText && hud.crown);

        // Ink bar: a canvas group to fade, the animator's states and flag, a fill that starts full.
        ASSERT_NE(hud.inkBar->Get<engine::CanvasGroup>(), nullptr);
        engine::Animator& ink = AnimatorOf(hud.inkBar);
        EXPECT_TRUE(HasState(ink, 0, "fill"));
        EXPECT_TRUE(HasState(ink, 1, "ColorRed"));
        bool hasGreen = false;
        for (const engine::AnimatorFlag& f : ink.Controller()->flags)
            hasGreen = hasGreen || f.name == "green";
        EXPECT_TRUE(hasGreen);
        EXPECT_TRUE(Under(hud.inkFill->Object(), *hud.inkBar));
        EXPECT_EQ(hud.inkFill->type, engine::Image::Type::Filled);
        EXPECT_FLOAT_EQ(hud.inkFill->fillAmount, 1.0f);
        EXPECT_FLOAT_EQ(hud.inkMarker->localPosition.y, 420.0f);

        // Speed bar: hidden until driving starts.
        ASSERT_NE(hud.speedBar->Get<engine::CanvasGroup>(), nullptr);
        EXPECT_EQ(hud.speedBar->Get<engine::CanvasGroup>()->alpha, 0.0f);
        EXPECT_TRUE(Under(hud.speedFill->Object(), *hud.speedBar));

        // Countdown: "bounce" on layer 0 and the text on the first child.
        EXPECT_TRUE(HasState(AnimatorOf(hud.countdown), 0, "bounce"));
        ASSERT_GT(hud.countdown->transform.ChildCount(), 0);
        EXPECT_NE(hud.countdown->transform.GetChild(0).Object().Get<engine::Text>(), nullptr);

        // Feedback: group at the root, the scaled object inside it, the text inside that; nothing shows yet.
        ASSERT_NE(hud.feedback->Get<engine::CanvasGroup>(), nullptr);
        EXPECT_EQ(hud.feedback->Get<engine::CanvasGroup>()->alpha, 0.0f);
        EXPECT_TRUE(Under(hud.feedbackScale->Object(), *hud.feedback));
        EXPECT_TRUE(Under(hud.feedbackText->Object(), hud.feedbackScale->Object()));

        EXPECT_FALSE(hud.tutorialText->ActiveSelf());
        const engine::Text* tutorial = hud.tutorialText->GetInChildren<engine::Text>(true);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->text, "DRAW YOUR ROAD");

        EXPECT_TRUE(HasState(AnimatorOf(hud.placeDisplay), 0, "bounce"));
        EXPECT_TRUE(Under(hud.placeText->Object(), *hud.placeDisplay));

        // The final place stands in this edition's win panel.
        const std::string win = std::string(editionNames[static_cast<int>(edition)]) + "Panels/WinPanel";
        engine::Transform* panel = canvas->transform.Find(win);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(Under(hud.finalPlaceText->Object(), panel->Object()));
        EXPECT_TRUE(Under(hud.crown->Object(), panel->Object()));
        ASSERT_EQ(hud.placeColors.size(), 4u);
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = a + 1; b < 4; ++b)
                EXPECT_NE(hud.placeColors[a], hud.placeColors[b]) << a << " and " << b;

        headless.ActiveScene().Destroy(*canvas);
        headless.RunFrames(1);
    }
}

TEST_F(RaceHudFixture, LetsEveryPressThroughAndStaysUnderTheEndPanels)
{
    const content::RaceHud hud = Build(Version::tavrol, true);
    headless.RunFrames(1);
    // The finger draws the road anywhere on the screen: no part of the race interface may catch it.
    for (const engine::Graphic* g :
         canvas->transform.Find("RaceHud")->Object().GetAllInChildren<engine::Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->Object().name;
    for (const engine::Graphic* g :
         hud.crown->Object().transform.Parent()->Object().GetAllInChildren<engine::Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->Object().name;
    // Drawn first, so the win and lose panels cover it.
    EXPECT_EQ(canvas->transform.GetChild(0).Object().name, "RaceHud");
}

TEST_F(RaceHudFixture, WithoutEndPanelsTheFinalPlaceWaitsOutOfSight)
{
    const content::RaceHud hud = Build(Version::quimsel, false);
    ASSERT_NE(hud.finalPlaceText, nullptr);
    ASSERT_NE(hud.crown, nullptr);
    EXPECT_TRUE(Under(hud.crown->Object(), *canvas));
    EXPECT_FALSE(hud.crown->Object().ActiveInHierarchy());
}

TEST_F(RaceHudFixture, MarkerRidesTheInkLevel)
{
    for (Version edition : editions)
    {
        SCOPED_TRACE(editionNames[static_cast<int>(edition)]);
        const content::RaceHud hud = Build(edition, false);
        headless.RunFrames(1);
        const engine::Rect track = hud.inkFill->Object().Get<engine::RectTransform>()->WorldRect();
        // Full at local y 420 is the top of the ink, empty at 0 its bottom, half way at 210.
        for (float ratio : {1.0f, 0.5f, 0.0f})
        {
            hud.inkMarker->localPosition.y = 420.0f * ratio;
            const glm::vec2 at = PivotOnScreen(hud.inkMarker->Object());
            EXPECT_NEAR(at.y, track.y + ratio * track.height, 0.5f) << "ratio " << ratio;
            EXPECT_NEAR(at.x, track.x + 0.5f * track.width, 0.5f);
        }
        headless.ActiveScene().Destroy(*canvas);
        headless.RunFrames(1);
    }
}

TEST_F(RaceHudFixture, InkBarShowsInkUseAndGround)
{
    const content::RaceHud hud = Build(Version::ardune, false);
    headless.RunFrames(2);
    engine::Animator& ink = AnimatorOf(hud.inkBar);
    const engine::Color airInk = hud.inkFill->color;
    auto flashAlpha = [&] {
        return hud.inkBar->transform.Find("Body/Track/Flash")->Object().Get<engine::Image>()->color.a;
    };
    EXPECT_EQ(flashAlpha(), 0.0f) << "no red before any ink is spent";

    // Ink spent over open air: the red flash shows at once, over the ink left only, and dies away.
    hud.inkFill->fillAmount = 0.4f;
    ink.Play("ColorRed", 1, 0.0f);
    headless.RunFrames(1);
    EXPECT_GT(flashAlpha(), 0.5f);
    const engine::Image& flash =
        *hud.inkBar->transform.Find("Body/Track/Flash")->Object().Get<engine::Image>();
    EXPECT_EQ(flash.type, engine::Image::Type::Filled);
    EXPECT_EQ(flash.fillMethod, hud.inkFill->fillMethod);
    EXPECT_EQ(flash.fillOrigin, hud.inkFill->fillOrigin);
    EXPECT_FLOAT_EQ(flash.fillAmount, 0.4f);
    headless.RunFrames(60);
    EXPECT_EQ(flashAlpha(), 0.0f);

    // The pulse bulges the bar and settles back.
    engine::Transform& body = hud.inkBar->transform.Find("Body")->Object().transform;
    ink.Play("fill", 0, 0.0f);
    headless.RunFrames(1);
    EXPECT_GT(body.localScale.x, 1.05f);
    headless.RunFrames(30);
    EXPECT_FLOAT_EQ(body.localScale.x, 1.0f);

    // On ground the ink turns green, off it back again.
    ink.SetBool("green", true);
    headless.RunFrames(30);
    EXPECT_EQ(ink.CurrentState(2), "ground");
    EXPECT_GT(hud.inkFill->color.g, airInk.g);
    ink.SetBool("green", false);
    headless.RunFrames(30);
    EXPECT_EQ(ink.CurrentState(2), "air");
    EXPECT_EQ(hud.inkFill->color, airInk);
}

TEST_F(RaceHudFixture, EachEditionHasItsOwnLook)
{
    struct Look
    {
        engine::Color ink;
        glm::vec2 barSize;
        std::string font;
        int countdownSize;
    };
    std::vector<Look> looks;
    for (Version edition : editions)
    {
        const content::RaceHud hud = Build(edition, false);
        const engine::Text* number = hud.countdown->transform.GetChild(0).Object().Get<engine::Text>();
        looks.push_back({hud.inkFill->color, hud.inkBar->Get<engine::RectTransform>()->sizeDelta,
                         number->font, number->fontSize});
        headless.ActiveScene().Destroy(*canvas);
        headless.RunFrames(1);
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b)
        {
            SCOPED_TRACE(std::string(editionNames[a]) + " and " + editionNames[b]);
            EXPECT_NE(looks[a].ink, looks[b].ink);
            EXPECT_NE(looks[a].barSize, looks[b].barSize);
            EXPECT_NE(looks[a].countdownSize, looks[b].countdownSize);
        }
    // Each takes its edition's design font.
    EXPECT_NE(looks[0].font, looks[1].font);
    EXPECT_NE(looks[2].font, looks[3].font);
}

} // namespace
