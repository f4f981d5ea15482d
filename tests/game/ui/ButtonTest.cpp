/*
 * Checks how a button is built from a ButtonDef and the design settings, how it answers a press,
 * and how its gloss and glow effects move. A test sets the static configuration first, because the
 * build reads it, then makes the button and inspects its layers, caption and effects. Animation
 * tests step whole frames and work out the expected value themselves from Dt(). ButtonBuild keeps
 * hold of the newest canvas and script, and Press reaches the click component and the root's scale
 * through that script.
 */
#include "KitFixture.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/headless/HeadlessServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/shell/Initialize.h"
#include "game/shell/Values.h"
#include "game/ui/ButtonChild.h"
#include "game/shell/ButtonClick.h"
#include "game/ui/ButtonScript.h"
#include "game/shell/ButtonTemplate.h"
#include "game/ui/GlossClip.h"
#include "game/ui/vfxGloss.h"
#include "game/ui/vfxGlow.h"

using namespace StandardAssets;

namespace {

// The layout width before buttonScaling, so the size table can hold plain numbers.
float Width(const engine::Ref<engine::SceneObject>& obj)
{
    return obj->Get<engine::RectTransform>()->sizeDelta.x;
}

engine::Color ImageColor(const engine::Ref<engine::SceneObject>& obj)
{
    return obj->Get<engine::Image>()->color;
}

using kittest::ExpectColor;

} // namespace

class ButtonBuild : public kittest::KitFixture
{
protected:
    // Each call makes a new canvas and moves both pointers to it. Earlier buttons stay in the
    // scene, so references to them remain usable. The returned Button is part of its ButtonScript
    // and is gone once that is destroyed.
    Button& MakeButton(ButtonDef def)
    {
        canvas = &Make("Canvas");
        script = &ButtonTemplate::Create(Scene(), *canvas, def);
        return script->button;
    }
    engine::SceneObject* canvas = nullptr;
    ButtonScript* script = nullptr;
};

TEST_F(ButtonBuild, SizeTableWithSideScalingAndOuterRim)
{
    struct SizeCase
    {
        UIButtonSize size;
        float ss;
        UIColorDesign design;
        float a, b, c, d, e;
    };
    // For the four wide sizes with the inner design, side scaling adds its full amount to the
    // widths and to the gloss reach e, but moves the icon by only half. Medium at 40 gives 320 +
    // 40 = 360, 205 + 40 = 245 and -115 - 20 = -135. That keeps the icon 37.5 inside the front's
    // left end: 305 / 2 - 37.5 = 115 and 345 / 2 - 37.5 = 135.
    const SizeCase cases[] = {
        {UIButtonSize::XSmall, 0, UIColorDesign::inner, 220, 205, 205, -65, 155},
        {UIButtonSize::Small, 0, UIColorDesign::inner, 270, 255, 255, -90, 180},
        {UIButtonSize::Medium, 0, UIColorDesign::inner, 320, 305, 305, -115, 205},
        {UIButtonSize::Large, 0, UIColorDesign::inner, 370, 355, 355, -140, 230},
        {UIButtonSize::Round, 0, UIColorDesign::inner, 90, 75, 75, 0, 50},
        {UIButtonSize::SmallIcon, 0, UIColorDesign::inner, 220, 205, 205, 0, 155},
        {UIButtonSize::Medium, 0, UIColorDesign::outer, 320, 320, 305, -115, 205}, // back shows 15 wider
        {UIButtonSize::XSmall, 40, UIColorDesign::mono, 260, 245, 245, -85, 195},
        {UIButtonSize::Small, 40, UIColorDesign::inner, 310, 295, 295, -110, 220},
        {UIButtonSize::Medium, 40, UIColorDesign::inner, 360, 345, 345, -135, 245},
        {UIButtonSize::Large, 40, UIColorDesign::outer, 410, 410, 395, -160, 270},
        {UIButtonSize::Round, 40, UIColorDesign::inner, 90, 75, 75, 0, 90}, // only the gloss grows
        {UIButtonSize::Round, 40, UIColorDesign::outer, 90, 90, 75, 0, 90},
        {UIButtonSize::SmallIcon, 40, UIColorDesign::inner, 260, 245, 245, 0, 195},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << static_cast<int>(c.size) << " ss " << c.ss << " design "
                                        << static_cast<int>(c.design));
        // Both settings must be in place before MakeButton, since the layout is computed during
        // the build.
        Config::DesignSettings::sideScaling = c.ss;
        Config::DesignSettings::uiColorDesign = c.design;
        Button& b = MakeButton({.size = c.size, .vfx = UIVFX::gloss, .iconOn = true, .text = "play"});
        EXPECT_EQ(b.d.a, c.a);
        EXPECT_EQ(b.d.b, c.b);
        EXPECT_EQ(b.d.c, c.c);
        EXPECT_EQ(b.d.d, c.d);
        EXPECT_EQ(b.d.e, c.e);
        EXPECT_EQ(b.d.f, 0.0f);
        // The table is checked twice: above as the numbers stored in b.d, and from here on as what
        // reached the scene objects. The loops cover every colour variant, the hidden ones too.
        for (const auto& obj : b.background)
            EXPECT_EQ(Width(obj), c.a);
        for (const auto& obj : b.back)
            EXPECT_EQ(Width(obj), c.b);
        for (const auto& obj : b.front)
            EXPECT_EQ(Width(obj), c.c);
        for (const auto& obj : b.icon)
            EXPECT_EQ(obj->Get<engine::RectTransform>()->anchoredPosition.x, c.d);
        // Stops the test here if no gloss was built, because the next lines index the list.
        ASSERT_FALSE(b.vfxGloss.empty());
        EXPECT_EQ(b.vfxGloss[0]->startPos.x, -c.e);
        EXPECT_EQ(b.vfxGloss[0]->endPos.x, c.e);
    }
}

TEST_F(ButtonBuild, CornersFollowTheConfiguredShape)
{
    struct ShapeCase
    {
        UIShapeDesign shape;
        UIColorDesign design;
        float a, b, c, d;
    };
    // With inner, each visible step inwards takes 5 off the radius: 37.5, 32.5, 27.5 for rounded
    // and 20, 15, 10 for edge, with back and front equal. With outer and mono the back takes the
    // background's radius instead, as in 37.5 and 37.5, or 20 and 20.
    const ShapeCase cases[] = {
        {UIShapeDesign::round, UIColorDesign::inner, 100, 100, 100, 100},
        {UIShapeDesign::rounded, UIColorDesign::inner, 37.5f, 32.5f, 32.5f, 27.5f},
        {UIShapeDesign::rounded, UIColorDesign::outer, 37.5f, 37.5f, 30, 25},
        {UIShapeDesign::edge, UIColorDesign::mono, 20, 20, 15, 12.5f},
        {UIShapeDesign::edge, UIColorDesign::inner, 20, 15, 15, 10},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape));
        Config::DesignSettings::uiShapeDesign = c.shape;
        Config::DesignSettings::uiColorDesign = c.design;
        Button& b = MakeButton({.iconOn = true});
        auto radius = [](const engine::Ref<engine::SceneObject>& obj) {
            // The radii hold one value per corner; comparing with glm::vec4(x) demands that all
            // four are equal.
            return obj->Get<engine::RoundedImage>()->radii;
        };
        for (const auto& obj : b.background)
            EXPECT_EQ(radius(obj), glm::vec4(c.a));
        for (const auto& obj : b.back)
            EXPECT_EQ(radius(obj), glm::vec4(c.b));
        for (const auto& obj : b.front)
            EXPECT_EQ(radius(obj), glm::vec4(c.c));
        for (const auto& obj : b.icon)
            EXPECT_EQ(radius(obj), glm::vec4(c.d));
    }
}

TEST_F(ButtonBuild, LayersTakeThePaletteAndOnlyTheConfiguredVariantShows)
{
    Config::DesignSettings::uiColorDesign = UIColorDesign::inner;
    Button& b = MakeButton({.color = UIColors::green, .iconOn = true, .text = "go"});
    // Palette slots run from the outside in: 0 background, 1 back, 2 front, 3 icon plate. Slot 5
    // is used further down as the far end of the glow.
    const Resources::Palette palette = Resources::GetColors(UIColors::green);
    ExpectColor(ImageColor(b.background[1]), palette[0]);
    ExpectColor(ImageColor(b.back[0]), palette[1]);
    ExpectColor(ImageColor(b.front[1]), palette[2]);
    ExpectColor(ImageColor(b.icon[0]), palette[3]);
    // The configured scaling sits on the root's first child. The root's own scale is left to the
    // press animation, which is why the Press tests can expect it to rest at 1.
    engine::Transform& scaling = script->GetTransform().GetChild(0);
    EXPECT_EQ(scaling.localScale, glm::vec3(Config::DesignSettings::buttonScaling));
    int shown = 0;
    // Children without a ButtonChild belong to no colour variant and are passed over. The count
    // after the loop makes sure that a variant was found at all, as the check inside would also
    // hold if there were none.
    for (engine::Transform* child : scaling.Children())
        if (auto* variant = child->Object().Get<ButtonChild>())
        {
            EXPECT_EQ(child->Object().ActiveSelf(), variant->uiColorDesign == UIColorDesign::inner);
            shown += child->Object().ActiveSelf() ? 1 : 0;
        }
    EXPECT_EQ(shown, 1);
}

TEST_F(ButtonBuild, TransparentButtonHasNoBackgroundBackOrEffect)
{
    // The colour has alpha 1 and the separate setting 0.5, so finding 0.5 on the front proves that
    // transparentAlpha replaces the colour's own alpha.
    Config::DesignSettings::transparentColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    Config::DesignSettings::transparentAlpha = 0.5f;
    // Both effects are tried because they are switched off in different ways: the gloss by its
    // object's active flag, the glow by disabling the component.
    for (UIVFX vfx : {UIVFX::gloss, UIVFX::glow})
    {
        SCOPED_TRACE(static_cast<int>(vfx));
        Button& b = MakeButton({.vfx = vfx, .text = "skip", .transparent = true});
        for (const auto& obj : b.background)
            EXPECT_FALSE(obj->ActiveSelf());
        for (const auto& obj : b.back)
            EXPECT_FALSE(obj->ActiveSelf());
        for (const auto& obj : b.front)
            ExpectColor(ImageColor(obj), {0.1f, 0.2f, 0.3f, 0.5f});
        EXPECT_FALSE(b.vfxGloss[0]->Object().ActiveSelf());
        for (const auto& glow : b.vfxGlow)
            EXPECT_FALSE(glow->Enabled());
        Frames(30); // a disabled glow must not repaint the front
        for (const auto& obj : b.front)
            ExpectColor(ImageColor(obj), {0.1f, 0.2f, 0.3f, 0.5f});
    }
}

TEST_F(ButtonBuild, BackgroundSwitchHidesTheOutlineOfOpaqueButtons)
{
    // Only the outline layer depends on this switch. The back stays visible, unlike on a
    // transparent button, where both are hidden.
    Config::DesignSettings::buttonBackground = false;
    Button& b = MakeButton({.text = "x"});
    for (const auto& obj : b.background)
        EXPECT_FALSE(obj->ActiveSelf());
    for (const auto& obj : b.back)
        EXPECT_TRUE(obj->ActiveSelf());
}

TEST_F(ButtonBuild, IconPlateImageFollowsIconBack)
{
    // Without a plate, only the Image component is disabled and the icon object stays active.
    // Without an icon, the whole object is inactive.
    Button& b = MakeButton({.iconOn = true, .iconBack = false});
    EXPECT_TRUE(b.icon[0]->ActiveSelf());
    EXPECT_FALSE(b.icon[0]->Get<engine::Image>()->Enabled());
    Button& hidden = MakeButton({.iconOn = false});
    EXPECT_FALSE(hidden.icon[0]->ActiveSelf());
}

TEST_F(ButtonBuild, CaptionPlacementWithAndWithoutIcon)
{
    // The caption widths below are derived from front widths without side scaling, such as 305 for
    // Medium.
    Config::DesignSettings::sideScaling = 0;
    struct TextCase
    {
        UIButtonSize size;
        bool iconOn;
        bool shown;
        float x, width;
    };
    // Without an icon the caption leaves 15 free at each end of the front, 30 in all. With one it
    // leaves 80 on the left and 15 on the right, 95 in all, and its centre moves by (80 - 15) / 2
    // = 32.5. On Medium that is a width of 210 from -72.5 to 137.5, within a front from -152.5 to
    // 152.5.
    const TextCase cases[] = {
        {UIButtonSize::Medium, false, true, 0, 305 - 30},
        {UIButtonSize::Medium, true, true, 32.5f, 305 - 95},
        {UIButtonSize::Large, true, true, 32.5f, 355 - 95},
        {UIButtonSize::XSmall, false, true, 0, 205 - 30},
        {UIButtonSize::Round, false, false, 0, 0},
        {UIButtonSize::SmallIcon, true, false, 0, 0},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << static_cast<int>(c.size) << " icon " << c.iconOn);
        Button& b = MakeButton({.size = c.size, .iconOn = c.iconOn, .text = "Tap to Start"});
        // Checked before the hidden sizes are skipped, so the upper-casing is required even where
        // no caption shows.
        EXPECT_EQ(b.text, "TAP TO START"); // stored back in upper case
        engine::Text& label = *b.buttonText;
        EXPECT_EQ(label.Object().ActiveSelf(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(label.text, "TAP TO START");
        const auto& rect = *label.Object().Get<engine::RectTransform>();
        const float frontHeight = b.front[0]->Get<engine::RectTransform>()->sizeDelta.y;
        EXPECT_EQ(rect.anchoredPosition, glm::vec2(c.x, 0.0f));
        EXPECT_EQ(rect.sizeDelta, glm::vec2(c.width, frontHeight));
    }
}

TEST_F(ButtonBuild, RebuildAfterColourChangeRepaints)
{
    Button& b = MakeButton({.color = UIColors::green, .text = "on"});
    // New values go into the Button's fields, and Init then applies them to the objects already
    // built. The caption passes through the same upper-casing as in the first build.
    b.uiColor = UIColors::red;
    b.text = "off";
    script->Init();
    ExpectColor(ImageColor(b.front[0]), Resources::GetColors(UIColors::red)[2]);
    EXPECT_EQ(b.buttonText->text, "OFF");
}

// ----- press animation -----

class Press : public ButtonBuild
{
protected:
    // Looked up through script on each call, so it follows the newest button. A test must have
    // built one before it uses Click() or Scale().
    ButtonClick& Click() { return *script->Object().Get<ButtonClick>(); }
    glm::vec3 Scale() { return script->GetTransform().localScale; }
    engine::PointerEventData data;
};

TEST_F(Press, ShrinksWhileHeldAndSpringsBackInRealTime)
{
    PauseGameTime(); // the press animation must not care
    MakeButton({.text = "play"});
    Frames(1);
    // The speed limit applies to the length of the scale vector, not to each axis. With a step of
    // 0.05, each axis moves 0.05 / 1.732 = 0.0289 in a frame.
    const float step = 3.0f * Dt();
    const glm::vec3 pressed(Config::AnimationSettings::animationPopupScaleDown);
    Click().OnPointerDown(data);
    glm::vec3 expected(1.0f);
    // Straight towards 0.875 at most 3 scale units per second, then held there.
    for (int frame = 0; frame < 12; ++frame)
    {
        Frames(1);
        // The scale runs 1, 0.971, 0.942, 0.913, 0.885 and then 0.875, as the rest is by then
        // shorter than one step. The same comparison covers a rest of zero, so the division by its
        // length is never reached with zero.
        const glm::vec3 rest = pressed - expected;
        expected = glm::length(rest) <= step ? pressed : expected + rest / glm::length(rest) * step;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Scale().x, expected.x, 1e-5f);
        EXPECT_NEAR(Scale().z, expected.z, 1e-5f);
    }
    // Compared exactly, since the last step must land on the target and not merely close to it.
    EXPECT_EQ(Scale(), pressed);
    Click().OnPointerUp(data);
    int frames = 0;
    // The limit of 100 frames ends the loop even if the animation never reports that it is done;
    // the frame count below then fails.
    while (Click().startAnimate && frames < 100)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Scale(), glm::vec3(1.0f)); // exactly the rest scale
    EXPECT_FALSE(Click().animateUp);
    // 0.125 per axis is 0.2165 in scale space, at 0.05 a frame: five frames.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(glm::length(glm::vec3(0.125f)) / step)));
}

TEST_F(Press, RestScaleIsCapturedOncePerEnabling)
{
    MakeButton({.text = "play"});
    Frames(1);
    Click().OnPointerDown(data);
    Frames(2);
    Click().OnPointerUp(data);
    Frames(1);
    // Two frames down and one up leave the scale near 0.97. If the second press took that as the
    // rest scale, the button would settle there and shrink a little with each hurried tap.
    Click().OnPointerDown(data); // again while springing back: the rest stays 1
    Click().OnPointerUp(data);
    Frames(30);
    EXPECT_EQ(Scale(), glm::vec3(1.0f));

    script->Object().SetActive(false);
    // Changed while the object is inactive, so the next press finds a new scale and must take it
    // as the rest. A value kept from the first enabling would bring the button back to 1.
    script->GetTransform().localScale = glm::vec3(2.0f);
    script->Object().SetActive(true);
    Click().OnPointerDown(data);
    Click().OnPointerUp(data);
    Frames(30);
    EXPECT_EQ(Scale(), glm::vec3(2.0f)); // the scale it had when pressed after re-enabling
}

TEST_F(Press, ClickRunsListenersThenMediumPulse)
{
    // The test sets all three flags itself, so that the pulses do not depend on the device or on
    // earlier start-up code.
    Values::hapticAvailable = true;
    Values::hapticOn = true;
    Initialize::hapticReady = true;
    MakeButton({.text = "play"});
    auto& haptics = headless.Services().haptics;
    // Starts at a count that cannot occur here, so a listener that never ran is told apart from
    // one that saw no pulse.
    size_t pulsesSeenByListener = 99;
    Click().onClick.AddListener([&] { pulsesSeenByListener = haptics.size(); });
    Click().OnPointerDown(data);
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0].kind, engine::HapticKind::LightImpact);
    Initialize::hapticReady = true; // as after the throttle's pause
    Click().OnPointerUp(data);
    Click().OnPointerClick(data);
    // One pulse means that the listener ran after the press's light pulse and before the click's
    // medium one. The total of two below also shows that the release adds none.
    EXPECT_EQ(pulsesSeenByListener, 1u);
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[1].kind, engine::HapticKind::MediumImpact);
    // The haptic flags set above are process-wide and would otherwise carry over into later tests.
    ResetProcessStatics();
}

// ----- effects -----

TEST_F(ButtonBuild, GlossSweepsLeftToRightSlowingThenRestarts)
{
    PauseGameTime();
    Config::DesignSettings::sideScaling = 0;
    Button& b = MakeButton({.size = UIButtonSize::Medium, .vfx = UIVFX::gloss, .text = "go"});
    vfxGloss& gloss = *b.vfxGloss[0];
    EXPECT_EQ(gloss.LocalPosition(), glm::vec2(205, 0)); // the build parks it at the right end
    float scalar = gloss.scalar;
    float lastStep = 1.0f;
    bool arrived = false;
    // Easing alone would only creep ever closer to the end. The constant part closes the gap, so
    // at 60 frames a second a sweep takes about 90 frames, well within the limit.
    for (int frame = 0; frame < 600 && !arrived; ++frame)
    {
        Frames(1);
        // Same rule by hand: a capped creep, then easing.
        float want = std::min(1.0f, scalar + 0.075f * Dt());
        // At a frame time of 1/60 and from 0, the creep gives 0.00125 and the easing adds 0.99875
        // * 0.0375 = 0.03745. The sum of 0.0387 puts the gloss at -205 + 410 * 0.0387, about -189.
        want = want + (1.0f - want) * std::min(1.0f, 2.25f * Dt());
        SCOPED_TRACE(frame);
        const float x = gloss.LocalPosition().x;
        EXPECT_FLOAT_EQ(x, -205.0f + 410.0f * want);
        // Exact equality is reachable because the creep is capped at 1 and the easing then adds
        // nothing. On this frame the gloss is drawn at the right end while its scalar is already
        // back at 0, so the two no longer match.
        if (want == 1.0f)
        {
            arrived = true;
            EXPECT_EQ(x, 205.0f);
            EXPECT_EQ(gloss.scalar, 0.0f); // the next sweep starts from the left
            break;
        }
        // Each step must be shorter than the one before; the small allowance is for float
        // rounding.
        EXPECT_LT(want - scalar, lastStep + 1e-7f); // slowing down
        lastStep = want - scalar;
        scalar = gloss.scalar;
    }
    EXPECT_TRUE(arrived);
    Frames(1);
    EXPECT_LT(gloss.LocalPosition().x, -185.0f); // back near the left end
}

TEST_F(ButtonBuild, GlowArrivesExactlyAtBothEndsAndReverses)
{
    PauseGameTime();
    Config::DesignSettings::uiColorDesign = UIColorDesign::inner;
    Button& b = MakeButton({.color = UIColors::red, .vfx = UIVFX::glow, .text = "go"});
    vfxGlow& glow = *b.vfxGlow[1]; // the inner variant's, the one shown
    const Resources::Palette palette = Resources::GetColors(UIColors::red);
    ExpectColor(glow.startColor, palette[2]);
    ExpectColor(glow.endColor, palette[5]);
    std::vector<float> ends;
    float last = glow.scalar;
    for (int frame = 0; frame < 600 && ends.size() < 3; ++frame)
    {
        // The direction is read before the frame, so a change afterwards marks the very frame in
        // which an end was reached.
        const bool up = glow.animateUp;
        Frames(1);
        if (glow.animateUp != up)
        {
            ends.push_back(glow.scalar);
            // On the turning frame the front must show the pure end colour, slot 5 at the top and
            // slot 2 at the bottom, not a blend just short of it.
            ExpectColor(b.front[1]->Get<engine::Image>()->color,
                        glow.scalar == 1.0f ? palette[5] : palette[2]);
        }
        else
            EXPECT_TRUE(up ? glow.scalar > last : glow.scalar < last) << frame;
        last = glow.scalar;
    }
    // Three turns cover up, down and up again. If the frames run out first, the list is shorter
    // and this comparison fails.
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 0.0f, 1.0f}));
}

TEST_F(Press, TapOnTheButtonRunsItsActionThroughTheEventSystem)
{
    // Input goes through the engine here and not straight to ButtonClick, so the scene needs an
    // EventSystem and a real Canvas. The button is therefore built by hand, and script is set so
    // that Click() and Scale() still work.
    Make("EventSystem").Add<engine::EventSystem>();
    engine::SceneObject& canvasObj = Make("Canvas");
    canvasObj.Add<engine::Canvas>();
    script = &ButtonTemplate::Create(Scene(), canvasObj, {.size = UIButtonSize::Medium, .text = "play"});
    int clicks = 0;
    Click().onClick.AddListener([&] { ++clicks; });
    Frames(1);
    // Measured before the press, while the root is at its rest scale.
    const engine::Rect rect = script->Object().Get<engine::RectTransform>()->WorldRect();
    EXPECT_NEAR(rect.width, 320.0f * Config::DesignSettings::buttonScaling, 1e-3f);
    headless.Press(rect.Center());
    Frames(3);
    EXPECT_LT(Scale().x, 1.0f); // shrinking while held
    headless.Release(rect.Center());
    Frames(1);
    EXPECT_EQ(clicks, 1);
    headless.Tap({rect.xMax() + 20.0f, rect.Center().y}); // beside it: nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBuild, GlossStreakStaysOnTheFrontThroughTheSweep)
{
    PauseGameTime();
    Config::DesignSettings::uiShapeDesign = UIShapeDesign::edge;
    Config::DesignSettings::uiColorDesign = UIColorDesign::inner;
    Button& b = MakeButton({.size = UIButtonSize::Medium, .vfx = UIVFX::gloss, .text = "go"});
    engine::SceneObject& gloss = b.vfxGloss[0]->Object();
    engine::SceneObject& streak = gloss.transform.GetChild(0).Object();
    auto* frontRect = b.front[1]->Get<engine::RectTransform>(); // the inner variant's, shown
    // The streak may use only the straight part of the front, without the rounded corner at each
    // end. With no side scaling that is 305 / 2 - 15 = 137.5 to either side, while the gloss
    // itself travels to 205, so trimming has to occur.
    const float half = 0.5f * frontRect->Size().x - b.front[1]->Get<engine::RoundedImage>()->radii.x;
    const GlossClip& clip = *gloss.Get<GlossClip>();
    int visibleFrames = 0;
    int trimmedFrames = 0;
    // Two hundred frames are about two sweeps, so both ends of the front and a restart are
    // covered.
    for (int frame = 0; frame < 200; ++frame)
    {
        Frames(1);
        const auto* image = streak.Get<engine::Image>();
        if (!image->Enabled())
            continue;
        ++visibleFrames;
        const auto& rect = *streak.Get<engine::RectTransform>();
        // The streak is a child of the moving gloss, so its place on the front is the sum of both
        // offsets. Trimming shifts the child's offset, as the visible part is no longer centred on
        // the gloss.
        const float centre = gloss.Get<engine::RectTransform>()->anchoredPosition.x + rect.anchoredPosition.x;
        SCOPED_TRACE(frame);
        EXPECT_GE(centre - 0.5f * rect.sizeDelta.x, -half - 1e-3f);
        EXPECT_LE(centre + 0.5f * rect.sizeDelta.x, half + 1e-3f);
        // The highlight is cut at the edge, not squeezed: the sprite shows the texture's columns that lay
        // under the visible part of the whole streak.
        ASSERT_TRUE(image->sprite && image->sprite->texture);
        const float texWidth = static_cast<float>(image->sprite->texture->width);
        const float wholeLeft =
            gloss.Get<engine::RectTransform>()->anchoredPosition.x - 0.5f * clip.streakWidth;
        // Take a streak 100 wide with its middle at the front's left limit: the left 50 are cut,
        // so the sprite must start at 0.5 of the texture and span 0.5 of it.
        EXPECT_NEAR(image->sprite->rect.x / texWidth,
                    (centre - 0.5f * rect.sizeDelta.x - wholeLeft) / clip.streakWidth, 1e-4f);
        EXPECT_NEAR(image->sprite->rect.width / texWidth, rect.sizeDelta.x / clip.streakWidth, 1e-4f);
        if (rect.sizeDelta.x < clip.streakWidth - 1.0f)
            ++trimmedFrames;
    }
    // Both counts keep the test from passing on a streak that was never shown or never reached a
    // limit.
    EXPECT_GT(visibleFrames, 10);
    EXPECT_GT(trimmedFrames, 0) << "the sweep never ran into the front's end";
    // Each button trims a sprite of its own.
    Button& other = MakeButton({.size = UIButtonSize::Medium, .vfx = UIVFX::gloss, .text = "go"});
    // The cut is stored in the sprite's rect, so two buttons sharing one sprite would overwrite
    // each other's trim.
    EXPECT_NE(other.vfxGloss[0]->Object().transform.GetChild(0).Object().Get<engine::Image>()->sprite,
              streak.Get<engine::Image>()->sprite);
}

TEST_F(ButtonBuild, CaptionAndIconTurnDarkOnPaleLayersAndBackWhenTheColourChanges)
{
    struct Case
    {
        Version edition;
        UIColors color;
        bool darkCaption; // on the front
        bool darkIcon;    // on the icon plate
    };
    // Grey is pale in every edition; lime green and gold are bright but coloured, so they keep white.
    // ardune's dark button has a navy front but a grey icon plate.
    const Case cases[] = {
        {Version::tavrol, UIColors::grey, true, true},    {Version::quimsel, UIColors::grey, true, true},
        {Version::ardune, UIColors::grey, true, true},    {Version::pelsker, UIColors::grey, true, true},
        {Version::tavrol, UIColors::green, false, false}, {Version::tavrol, UIColors::gold, false, false},
        {Version::quimsel, UIColors::blue, false, false}, {Version::ardune, UIColors::dark, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "edition " << static_cast<int>(c.edition) << " colour " << static_cast<int>(c.color));
        // Chosen before the build, because the palette depends on the edition.
        Config::SelectEdition(c.edition);
        Button& b = MakeButton({.color = c.color, .iconOn = true, .icon = UIIcon::Sound, .text = "sound"});
        const engine::Text& glyph = *b.icons[0]->Get<engine::Text>();
        // An icon-only switch, as the settings screens use: its caption object is hidden.
        Button& iconOnly =
            ButtonTemplate::Create(
                Scene(), *canvas,
                {.size = UIButtonSize::SmallIcon, .color = c.color, .iconOn = true, .icon = UIIcon::Lock})
                .button;
        // Text colours are settled in a frame after the build, so they are read only once one has
        // run.
        Frames(1);
        EXPECT_EQ(b.buttonText->color == engine::Color::White(), !c.darkCaption);
        EXPECT_EQ(glyph.color == engine::Color::White(), !c.darkIcon);
        EXPECT_EQ(iconOnly.icons[0]->Get<engine::Text>()->color == engine::Color::White(), !c.darkIcon);
        // A switch turned the other way is repainted, and its caption and icon follow on the next frame.
        const bool toGrey = !c.darkCaption;
        // Each case switches to the opposite kind: a dark caption goes to green and must turn
        // white, a white one goes to grey and must turn dark.
        b.uiColor = toGrey ? UIColors::grey : UIColors::green;
        script->Init();
        Frames(1);
        EXPECT_EQ(b.buttonText->color == engine::Color::White(), !toGrey);
        EXPECT_EQ(glyph.color == engine::Color::White(), !toGrey);
        // Both buttons of this case hang under the canvas and go with it, so b, glyph and iconOnly
        // must not be used from here on. The frame lets the removal finish before the next edition
        // is selected.
        Scene().Destroy(*canvas);
        Frames(1);
    }
}
