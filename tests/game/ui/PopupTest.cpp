/*
 * Drives the three opening animations frame by frame: the pop of a single panel, the staggered
 * list of groups, and the full-screen fade. The helpers build each object inactive, so that
 * switching it on is the moment the component reads the settings and its starting values.
 * Animation settings therefore have to be chosen before SetActive(true). Frames are 1/60 s long,
 * and pausing game time separates the parts that run in real time, the pop and the fade, from the
 * list, which waits for game time.
 */
#include "KitFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AnimationPopup.h"
#include "game/ui/AnimationPopupList.h"
#include "game/ui/ImageFadeIn.h"

using namespace StandardAssets;

class Popup : public kittest::KitFixture
{
protected:
    // The object is off while the component is added, so the rest scale is already in place when
    // the pop first starts and records it.
    AnimationPopup& MakePopup(glm::vec3 rest = glm::vec3(1.0f))
    {
        engine::SceneObject& obj = Make("Panel");
        obj.SetActive(false);
        obj.transform.localScale = rest;
        return obj.Add<AnimationPopup>();
    }
    // Runs frames until the pop ends, recording the largest scale on the way.
    float RunPop(AnimationPopup& pop, int maxFrames = 300)
    {
        float peak = 0.0f;
        // The frame limit, 5 s by default, keeps a pop that never ends from hanging the test. A
        // pop that is not running gives a peak of 0.
        for (int i = 0; i < maxFrames && pop.startAnimation; ++i)
        {
            Frames(1);
            peak = std::max(peak, pop.GetTransform().localScale.x);
        }
        return peak;
    }
};

TEST_F(Popup, PopupUpOnlyGrowsFromZeroStraightToRest)
{
    // With the time scale at 0 a pop that ran on game time would never move, so finishing at all
    // proves it uses real time.
    PauseGameTime();
    Config::AnimationSettings::animationStyle = AnimationStyle::PopupUpOnly;
    AnimationPopup& pop = MakePopup(glm::vec3(2.0f));
    pop.Object().SetActive(true);
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(0.0f)); // on the frame it is enabled
    // The rest scale is remembered before the transform is set to zero; it is the target the pop
    // grows back to.
    EXPECT_EQ(pop.currentScale, glm::vec3(2.0f));
    const float peak = RunPop(pop);
    EXPECT_FALSE(pop.startAnimation);
    // Exact on purpose: a larger value would mean an overshoot, a smaller one that the last step
    // did not land on the rest scale.
    EXPECT_EQ(peak, 2.0f);
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(2.0f));
}

TEST_F(Popup, PopupOvershootsToExactlyTheScaleUpThenSettles)
{
    PauseGameTime();
    Config::AnimationSettings::animationStyle = AnimationStyle::Popup;
    AnimationPopup& pop = MakePopup();
    pop.Object().SetActive(true);
    bool reachedPeak = false;
    for (int i = 0; i < 300 && pop.animationUp; ++i)
    {
        Frames(1);
        // Overwritten each frame, so after the loop it tells about the last frame only, the one on
        // which animationUp turned false.
        reachedPeak = pop.GetTransform().localScale == glm::vec3(1.1f);
    }
    EXPECT_TRUE(reachedPeak); // arrives at exactly 1.1 on the frame the growing ends
    // Growing is over but the pop is not: it still has to shrink from 1.1 to 1. Once that is done
    // animationUp is true again, ready for the next enabling.
    EXPECT_TRUE(pop.startAnimation);
    RunPop(pop);
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(1.0f));
    EXPECT_TRUE(pop.animationUp);

    // Every enabling starts again from nothing.
    pop.Object().SetActive(false);
    pop.Object().SetActive(true);
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(0.0f));
}

TEST_F(Popup, FadeKeepsTheSizeAndFadesTheElementIn)
{
    PauseGameTime();
    Config::AnimationSettings::animationStyle = AnimationStyle::Fade;
    AnimationPopup& pop = MakePopup(glm::vec3(1.5f));
    // An alpha other than 1 shows that the fade ends at the element's own value and not at full
    // opacity.
    pop.Object().Add<engine::CanvasGroup>().alpha = 0.8f;
    pop.Object().SetActive(true);
    auto* group = pop.Object().Get<engine::CanvasGroup>();
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(1.5f));
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(1);
    EXPECT_NEAR(group->alpha, Config::AnimationSettings::popupSpeed * Dt(), 1e-6f);
    // The scale stays put in this style, so the peak is of no use; the call just runs frames until
    // startAnimation clears.
    RunPop(pop);
    EXPECT_EQ(group->alpha, 0.8f); // back to where the element had it
    EXPECT_EQ(pop.GetTransform().localScale, glm::vec3(1.5f));
}

class PopupList : public kittest::KitFixture
{
protected:
    // Each stage is switched off itself, not merely hidden by its inactive parent, because Shown()
    // looks at the object's own flag. Groups get two elements so a test can tell that a whole
    // group appears together.
    AnimationPopupList& MakeList(int groups)
    {
        engine::SceneObject& root = Make("List");
        root.SetActive(false);
        auto& list = root.Add<AnimationPopupList>();
        for (int i = 0; i < groups; ++i)
        {
            AnimationPopupList::Child child;
            for (int j = 0; j < 2; ++j)
            {
                engine::SceneObject& obj = Make("Stage", &root);
                obj.SetActive(false);
                child.childElement.push_back(obj);
            }
            list.parentList.childList.push_back(child);
        }
        return list;
    }
    // True only when both elements are on, so a false result may still mean one of them is. The
    // group must have two live elements.
    bool Shown(const AnimationPopupList& list, int group)
    {
        const auto& elements = list.parentList.childList[static_cast<size_t>(group)].childElement;
        return elements[0]->ActiveSelf() && elements[1]->ActiveSelf();
    }
};

TEST_F(PopupList, GroupsAppearOnePopupListSpeedApartInGameTime)
{
    Config::AnimationSettings::animationPopupListActive = true;
    AnimationPopupList& list = MakeList(3);
    list.Object().SetActive(true);
    const double enabledAt = headless.GetEngine().time.time;
    std::vector<double> shownAt(3, -1.0);
    // 40 frames are 0.67 s, well past the third group at 0.225 s and the closing call at 0.3 s.
    for (int frame = 0; frame < 40; ++frame)
    {
        Frames(1);
        for (int g = 0; g < 3; ++g)
            if (shownAt[static_cast<size_t>(g)] < 0 && Shown(list, g))
                shownAt[static_cast<size_t>(g)] = headless.GetEngine().time.time - enabledAt;
    }
    // With 1/60 s frames a group shows in the first frame at or past its time.
    for (int g = 0; g < 3; ++g)
    {
        SCOPED_TRACE(g);
        // The first group is due at 0.075 s: frame 4 is at 0.067 s, so it shows on frame 5 at
        // 0.083 s. The second is due at 0.15 s, exactly frame 9, where rounding may go either way;
        // the small margins allow for that.
        const double due = 0.075 * (g + 1);
        EXPECT_GE(shownAt[static_cast<size_t>(g)], due - 1e-6);
        EXPECT_LT(shownAt[static_cast<size_t>(g)], due + 1.0 / 60.0 + 1e-6);
    }
    EXPECT_EQ(list.currentIndex, 3);
    EXPECT_FALSE(list.IsInvoking("ActivateElement")); // one more call found no group and ended the chain
}

TEST_F(PopupList, GroupsWaitWhileGameTimeIsPaused)
{
    Config::AnimationSettings::animationPopupListActive = true;
    AnimationPopupList& list = MakeList(1);
    PauseGameTime();
    list.Object().SetActive(true);
    // Half a second of real time, over six times the delay of the first group.
    Frames(30);
    EXPECT_FALSE(Shown(list, 0));
}

TEST_F(PopupList, AllAtOnceWhenStaggeringIsOff)
{
    Config::AnimationSettings::animationPopupListActive = false;
    AnimationPopupList& list = MakeList(3);
    list.Object().SetActive(true);
    // No frame has run since the list was switched on, so the groups must appear within
    // SetActive() itself.
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(Shown(list, g)) << g;
}

TEST_F(PopupList, DisablingHidesEveryGroupAndReenablingRestarts)
{
    Config::AnimationSettings::animationPopupListActive = true;
    AnimationPopupList& list = MakeList(3);
    list.Object().SetActive(true);
    // 0.2 s: the first two groups are up and the third is due at 0.225 s, so the list is switched
    // off with its chain still running.
    Frames(12);
    ASSERT_TRUE(Shown(list, 1));
    list.SetEnabled(false);
    Frames(12); // the chain that was running must not bring groups back while the list is off
    for (int g = 0; g < 3; ++g)
        EXPECT_FALSE(list.parentList.childList[static_cast<size_t>(g)].childElement[0]->ActiveSelf()) << g;
    list.SetEnabled(true);
    EXPECT_EQ(list.currentIndex, 0);
    Frames(5); // 0.083 s: only the first group again, and no second chain doubling the pace
    EXPECT_TRUE(Shown(list, 0));
    EXPECT_FALSE(Shown(list, 1));
}

TEST_F(PopupList, MissingElementIsSkippedWithOneWarningEach)
{
    Config::AnimationSettings::animationPopupListActive = false;
    AnimationPopupList& list = MakeList(2);
    // Two kinds of missing element: a reference to a destroyed object in the first group, and one
    // that was never set, added as a third element of the second.
    engine::Destroy(*list.parentList.childList[0].childElement[0]);
    list.parentList.childList[1].childElement.push_back(engine::Ref<engine::SceneObject>());
    Frames(1);
    engine::LogCapture log;
    list.Object().SetActive(true);
    // Shown() would look at the destroyed first element, so the surviving one is checked directly.
    EXPECT_TRUE(list.parentList.childList[0].childElement[1]->ActiveSelf());
    EXPECT_TRUE(Shown(list, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SA: AnimationPopupList - Null SceneObject"), 2);
}

class FadeIn : public kittest::KitFixture
{
protected:
    ImageFadeIn& MakeFade(float alpha)
    {
        engine::SceneObject& obj = Make("Flash");
        obj.SetActive(false);
        obj.Add<engine::RectTransform>();
        obj.Add<engine::CanvasGroup>().alpha = alpha;
        return obj.Add<ImageFadeIn>();
    }
};

TEST_F(FadeIn, FadesFromZeroInRealTimeAndCoversTwiceTheScreen)
{
    PauseGameTime();
    Config::AnimationSettings::animationFadeInOn = true;
    ImageFadeIn& fade = MakeFade(0.6f);
    fade.Object().SetActive(true);
    const engine::Screen& screen = headless.GetEngine().screen;
    EXPECT_EQ(fade.Object().Get<engine::RectTransform>()->sizeDelta,
              glm::vec2(2.0f * screen.width, 2.0f * screen.height));
    EXPECT_EQ(fade.canvasGroup->alpha, 0.0f);
    Frames(6);
    // 6 frames at 5 per second give 6 * 5 / 60 = 0.5. The editor's 0.6 plays no part in the fade:
    // it starts from 0 and ends at 1.
    EXPECT_NEAR(fade.canvasGroup->alpha, 6 * 5.0f * Dt(), 1e-5f);
    Frames(10); // 0.2 s at the default speed, then it stays at 1
    EXPECT_EQ(fade.canvasGroup->alpha, 1.0f);
}

TEST_F(FadeIn, OffLeavesTheEditorAlpha)
{
    Config::AnimationSettings::animationFadeInOn = false;
    ImageFadeIn& fade = MakeFade(0.6f);
    fade.Object().SetActive(true);
    // Long enough for a running fade to reach 0.83, so an alpha still at 0.6 means it never
    // started.
    Frames(10);
    EXPECT_EQ(fade.canvasGroup->alpha, 0.6f);
}
