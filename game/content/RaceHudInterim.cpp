/*
 * Builds a complete race interface from plain panels, bars and labels with fixed positions and
 * colours, without consulting an edition. It works down the canvas group by group, creating the
 * objects, attaching animators where states are needed and storing pointers in the RaceHud that it
 * returns. The ink bar's clips find their targets by the child names "Fill" and "Frame", so
 * renaming those objects means changing the clip paths too. Much of the result starts hidden, by
 * zero alpha, zero scale, a clear colour or an inactive object, and whoever drives the interface
 * has to undo the matching one.
 */
#include "game/content/RaceHudInterim.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/content/ShellScenesUi.h"

#include <memory>

namespace content {

namespace {

using engine::AnimatedProperty;
using engine::Interpolation;

// Starts at `from` on all three axes and eases to 1 in a quarter of a second, so replaying it
// snaps the object back to the large size first.
std::shared_ptr<engine::AnimationClip> Bounce(const char* name, float from)
{
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->Add("", AnimatedProperty::LocalScale)
        .Key(0.0f, glm::vec3(from))
        .Key(0.25f, glm::vec3(1.0f))
        .SetInterpolation(Interpolation::Smooth);
    return clip;
}

// Makes a new controller on each call, so the countdown and the live place do not share one.
std::shared_ptr<engine::AnimatorController> BounceController()
{
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(0, "idle", nullptr);
    c->AddState(0, "bounce", Bounce("bounce", 1.6f));
    return c;
}

// Makes a bar whose visible part is set by `fillAmount`. The amount is left at the component's
// default here, so a bar that must start empty has to be set by the caller, as the speed bar is.
engine::Image& Bar(engine::Scene& scene, const char* name, engine::SceneObject& parent, glm::vec2 pos,
                   glm::vec2 size, engine::Color color, bool vertical)
{
    engine::SceneObject& obj = ui::Rect(scene, name, &parent, pos, size);
    auto& img = obj.Add<engine::Image>();
    img.color = color;
    // The bar is display only and must not take pointer input meant for what lies beneath it.
    img.raycastTarget = false;
    img.type = engine::Image::Type::Filled;
    img.fillMethod = vertical ? engine::Image::FillMethod::Vertical : engine::Image::FillMethod::Horizontal;
    img.fillOrigin = 0; // bottom or left
    return img;
}

} // namespace

RaceHud BuildInterimRaceHud(engine::Scene& scene, engine::SceneObject& gameCanvas)
{
    RaceHud hud;
    const engine::Color ink = ui::Hsv(200, 80, 100);

    // Ink bar: a tall bar at the left edge; its marker rides along it, 0 at the bottom, 420 at the top.
    engine::SceneObject& inkBar = ui::Rect(scene, "InkBar", &gameCanvas, {-300, 40}, {70, 470});
    // The bar is active but starts fully transparent; raising this alpha is what shows it.
    inkBar.Add<engine::CanvasGroup>().alpha = 0.0f;
    engine::RoundedImage& frame = ui::Panel(scene, "Frame", inkBar, {0, 0}, {70, 470}, ui::Hsv(220, 30, 20, 70), 35);
    hud.inkFill = &Bar(scene, "Fill", inkBar, {0, 0}, {44, 440}, ink, true);
    // An empty origin for the marker, 210 below the bar's centre. Marker y 0 therefore lands at
    // -210, 210 at the centre and 420 at +210, 10 units inside either end of the 440 tall fill.
    engine::SceneObject& track = ui::Rect(scene, "Track", &inkBar, {0, -210}, {0, 0});
    engine::SceneObject& marker = ui::Rect(scene, "Marker", &track, {0, 420}, {86, 14});
    marker.Add<engine::Image>().raycastTarget = false;
    hud.inkMarker = &marker.transform;
    {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState(0, "idle", nullptr);
        auto pulse = std::make_shared<engine::AnimationClip>("fill");
        // Scales the whole bar, marker included, from 1.08 back to 1 in 0.15 seconds.
        pulse->Add("", AnimatedProperty::LocalScale).Key(0.0f, glm::vec3(1.08f)).Key(0.15f, glm::vec3(1.0f));
        c->AddState(0, "fill", pulse);
        c->AddState(1, "idle", nullptr);
        auto red = std::make_shared<engine::AnimationClip>("ColorRed");
        // This recolours the fill itself instead of an overlay, so the last key has to be the same
        // `ink` the bar was built with, or the ink would keep a wrong colour after a flash.
        red->Add("Fill", AnimatedProperty::GraphicColor).Key(0.0f, ui::Hsv(0, 80, 100)).Key(0.3f, ink);
        c->AddState(1, "ColorRed", red);
        // Layer 2 shows the flag "green": the frame turns green while the draw point is over ground.
        auto air = std::make_shared<engine::AnimationClip>("air");
        // Reads the colour from the finished panel, so leaving the ground brings back exactly what
        // the frame started with; the panel must exist before this clip is made.
        air->Add("Frame", AnimatedProperty::GraphicColor).Key(0.0f, frame.color);
        auto ground = std::make_shared<engine::AnimationClip>("ground");
        ground->Add("Frame", AnimatedProperty::GraphicColor).Key(0.0f, ui::Hsv(120, 70, 75, 90));
        c->AddState(2, "air", air);
        c->AddState(2, "ground", ground);
        c->AddFlag("green", false);
        // The two transitions test opposite values of one flag, so at most one can apply, and each
        // blends over 0.1 seconds.
        c->AddTransition(2, "air", {.to = "ground", .conditions = {{"green", true}}, .duration = 0.1f});
        c->AddTransition(2, "ground", {.to = "air", .conditions = {{"green", false}}, .duration = 0.1f});
        inkBar.Add<engine::Animator>(c);
    }
    hud.inkBar = &inkBar;

    // Speed bar along the bottom, hidden until driving starts.
    engine::SceneObject& speedBar = ui::Rect(scene, "SpeedBar", &gameCanvas, {0, -520}, {440, 44});
    speedBar.Add<engine::CanvasGroup>().alpha = 0.0f;
    ui::Panel(scene, "Frame", speedBar, {0, 0}, {440, 44}, ui::Hsv(220, 30, 20, 70), 22);
    hud.speedFill = &Bar(scene, "Fill", speedBar, {0, 0}, {416, 26}, ui::Hsv(40, 90, 100), false);
    hud.speedFill->fillAmount = 0.0f;
    hud.speedBar = &speedBar;

    // Countdown in the middle.
    engine::SceneObject& countdown = ui::Rect(scene, "Countdown", &gameCanvas, {0, 120}, {400, 240});
    // This label has to stay the countdown's first child, because that is where RaceHud promises
    // the text.
    ui::Label(scene, "Number", countdown, {0, 0}, {400, 240}, "", 180, engine::TextAnchor::MiddleCenter,
              ui::Hsv(50, 85, 100));
    countdown.Add<engine::Animator>(BounceController());
    hud.countdown = &countdown;

    // Floating feedback word.
    engine::SceneObject& feedback = ui::Rect(scene, "Feedback", &gameCanvas, {0, 300}, {640, 120});
    feedback.Add<engine::CanvasGroup>().alpha = 0.0f;
    engine::SceneObject& scale = ui::Rect(scene, "Scale", &feedback, {0, 0}, {640, 120});
    // The word is hidden twice, by the root's alpha and by this zero scale, so both must be raised
    // before it shows. The pop-up scales this child and leaves the root's own scale alone.
    scale.transform.localScale = glm::vec3(0.0f);
    hud.feedbackText = &ui::Label(scene, "Word", scale, {0, 0}, {640, 120}, "", 84);
    hud.feedbackScale = &scale.transform;
    hud.feedback = &feedback;

    // Tutorial text of the first level.
    engine::SceneObject& tutorial = ui::Rect(scene, "Tutorial", &gameCanvas, {0, -380}, {640, 80});
    ui::Label(scene, "Text", tutorial, {0, 0}, {640, 80}, "DRAW YOUR ROAD", 54);
    tutorial.SetActive(false);
    hud.tutorialText = &tutorial;

    // Live place at the top right; final place and crown under it.
    engine::SceneObject& place = ui::Rect(scene, "Place", &gameCanvas, {250, 520}, {180, 110});
    hud.placeText = &ui::Label(scene, "Text", place, {0, 0}, {180, 110}, "", 80);
    place.Add<engine::Animator>(BounceController());
    // The live place is switched off as a whole, so it has to be activated before its bounce can
    // be seen.
    place.SetActive(false);
    hud.placeDisplay = &place;
    hud.finalPlaceText = &ui::Label(scene, "FinalPlace", gameCanvas, {0, 420}, {300, 120}, "", 100);
    engine::SceneObject& crown = ui::Rect(scene, "Crown", &gameCanvas, {0, 520}, {120, 80});
    hud.crown = &crown.Add<engine::Image>();
    hud.crown->raycastTarget = false;
    // The crown's object stays active and only its clear colour hides it, so giving it a place's
    // colour also reveals it.
    hud.crown->color = engine::Color::Clear();

    // Indexed by place minus one: third place reads placeColors[2]. There are four entries, so a
    // place beyond fourth needs handling before the lookup.
    hud.placeColors = {ui::Hsv(48, 90, 100), ui::Hsv(210, 10, 85), ui::Hsv(28, 75, 80), ui::Hsv(0, 0, 100)};
    return hud;
}

} // namespace content
