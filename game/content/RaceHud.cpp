#include "game/content/RaceHud.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeepInside.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/content/EditionLayouts.h"
#include "game/content/FillMirror.h"
#include "game/content/RaceHudAnimations.h"
#include "game/content/RaceHudLook.h"
#include "game/content/RaceHudPrompts.h"
#include "game/content/RaceHudSprites.h"
#include "game/content/ShellScenesUi.h"
#include "game/config/Config.h"
#include "game/ui/ReadableText.h"
#include "game/ui/Resources.h"
#include "game/ui/TextScript.h"

namespace content {

namespace {

using engine::Color;
using engine::TextAnchor;
using glm::vec2;
using hud::HudLook;
using hud::RacePrompts;

constexpr float markerTravel = 420.0f; // local units of the marker's rail, empty to full

// Font awesome glyphs the race interface shows beside its words.
constexpr uint32_t glyphDrop = 0xf043;
constexpr uint32_t glyphBolt = 0xf0e7;
constexpr uint32_t glyphHand = 0xf25a;
constexpr uint32_t glyphCaret = 0xf0da;

// The design font for the race's words: the one the kit's texts take, so the race reads like the shell.
std::string DesignFont()
{
    if (const std::string* font = StandardAssets::Resources::GetFont())
        return *font;
    const auto fonts = StandardAssets::Resources::DefaultFonts();
    const int i = static_cast<int>(StandardAssets::Config::DesignSettings::uiFont);
    return fonts[static_cast<size_t>(i >= 0 && i < static_cast<int>(fonts.size()) ? i : 0)];
}

engine::Image& PlainImage(engine::SceneObject& obj, Color color)
{
    auto& img = obj.Add<engine::Image>();
    img.color = color;
    img.raycastTarget = false; // the finger draws the road through the whole interface
    return img;
}

// A race text: design font, upper case, and a shadow of the edition's own, which keeps big words
// readable over a bright course whatever the shell's text shadow setting is.
engine::Text& HudText(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                      vec2 position, vec2 size, const std::string& text, int fontSize, Color color,
                      const HudLook& look, TextAnchor alignment = TextAnchor::MiddleCenter)
{
    engine::SceneObject& obj = ui::Rect(scene, name, &parent, position, size);
    auto& t = obj.Add<engine::Text>();
    t.text = StandardAssets::TextScript::ToUpper(text);
    t.font = DesignFont();
    t.fontStyle = StandardAssets::Config::DesignSettings::uiFont == StandardAssets::UIFont::Sans
                      ? engine::FontStyle::Bold
                      : engine::FontStyle::Normal;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    t.raycastTarget = false;
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t.resizeTextForBestFit = true; // long words ("SHIELD BROKEN!") shrink into the box
    t.resizeTextMinSize = fontSize / 3;
    t.resizeTextMaxSize = fontSize;
    if (look.shadow.a > 0.0f)
    {
        auto& shadow = obj.Add<engine::Shadow>();
        shadow.effectColor = look.shadow;
        shadow.effectDistance = look.shadowOffset * (static_cast<float>(fontSize) / 100.0f);
    }
    if (StandardAssets::ReadableText* rim = StandardAssets::ReadableText::Apply(t); rim && look.shadow.a > 0.0f)
        rim->dark = look.shadow.WithAlpha(1.0f); // the edition's own shadow ink, opaque
    return t;
}

engine::Text& Glyph(engine::Scene& scene, const std::string& name, engine::SceneObject& parent, vec2 position,
                    float size, uint32_t codePoint, Color color)
{
    engine::SceneObject& obj = ui::Rect(scene, name, &parent, position, {size, size});
    auto& t = obj.Add<engine::Text>();
    t.text = StandardAssets::TextScript::Utf8(codePoint);
    t.font = "FontAwesome";
    t.fontSize = static_cast<int>(size * 0.8f);
    t.alignment = TextAnchor::MiddleCenter;
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

// A plate under a text or an icon, in the edition's way: square, pill or card, with an optional rim.
void Plate(engine::Scene& scene, const std::string& name, engine::SceneObject& parent, vec2 position,
           vec2 size, const HudLook& look)
{
    const float radius = look.plateRadius < 0.0f ? 0.5f * size.y : look.plateRadius;
    if (look.plateRim > 0.0f)
        ui::Panel(scene, name + "Rim", parent, position, size + vec2(2.0f * look.plateRim),
                  look.plateRimColor, radius + look.plateRim);
    ui::Panel(scene, name, parent, position, size, look.plate, radius);
}

// Ink bar ------------------------------------------------------------------------------------------------

// The ink bar's track, and the speed bar's track and its corner radius: the sizes of their fill sprites.
vec2 InkTrack(const HudLook& look)
{
    return vec2(look.inkWidth, markerTravel * look.inkScale);
}

float SpeedRadius(const HudLook& look)
{
    return std::min(look.trackRadius, 0.5f * look.speedSize.y);
}

void BuildInkBar(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    const vec2 track = InkTrack(look);
    const float length = track.y;
    const vec2 frame = track + vec2(2.0f * look.inkFrame);
    engine::SceneObject& bar = ui::Rect(scene, "InkBar", &root, look.inkPos, frame);
    auto& group = bar.Add<engine::CanvasGroup>();
    group.alpha = 0.0f; // the bar fades in as the level starts
    group.blocksRaycasts = false;
    hud.inkBar = &bar;

    engine::SceneObject& body = ui::Fill(scene, "Body", bar);
    // Lights up while the draw point is on ground, where drawing costs no ink.
    ui::Panel(scene, "Glow", body, {0, 0}, frame + vec2(2.0f * look.glowSize), look.ground.WithAlpha(0.0f),
              look.trackRadius + look.inkFrame + look.glowSize);
    if (look.inkFrame > 0.0f)
        ui::Panel(scene, "Frame", body, {0, 0}, frame, look.inkFrameColor, look.trackRadius + look.inkFrame);
    engine::RoundedImage& trackImg =
        ui::Panel(scene, "Track", body, {0, 0}, track, look.track, look.trackRadius);
    engine::SceneObject& trackObj = trackImg.Object();

    const auto tube = hud::TubeSprite(track, look.trackRadius);
    engine::SceneObject& fillObj = ui::Fill(scene, "Fill", trackObj);
    engine::Image& fill = PlainImage(fillObj, look.ink);
    fill.sprite = tube;
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Vertical;
    fill.fillOrigin = engine::Image::OriginVertical::Bottom;
    fill.fillAmount = 1.0f;
    hud.inkFill = &fill;

    // Quarter marks, so the player can judge the ink at a glance.
    for (int i = 1; i < 4; ++i)
        ui::Panel(scene, "Tick" + std::to_string(i), trackObj,
                  {0, -0.5f * length + length * static_cast<float>(i) * 0.25f}, {look.inkWidth, 3.0f},
                  look.tick, 0.0f);
    if (look.shine.a > 0.0f)
        ui::Panel(scene, "Shine", trackObj, {-0.22f * look.inkWidth, 0},
                  {0.16f * look.inkWidth, length - 2.0f * look.trackRadius}, look.shine,
                  0.08f * look.inkWidth);

    // The red flash of ink spent in the air lies over the ink left, never over the empty tube.
    engine::SceneObject& flashObj = ui::Fill(scene, "Flash", trackObj);
    engine::Image& flash = PlainImage(flashObj, look.warn.WithAlpha(0.0f));
    flash.sprite = tube;
    flash.type = engine::Image::Type::Filled;
    flash.fillMethod = engine::Image::FillMethod::Vertical;
    flash.fillOrigin = engine::Image::OriginVertical::Bottom;
    flash.fillAmount = fill.fillAmount;
    flashObj.Add<hud::FillMirror>().source = fill;

    // The marker's rail: 420 local units from the empty end to the full one, scaled onto the track.
    engine::SceneObject& rail =
        ui::Rect(scene, "Rail", &trackObj, {0, 0}, {look.inkWidth / look.inkScale, markerTravel});
    auto& railRect = *rail.Get<engine::RectTransform>();
    railRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    railRect.pivot = {0.5f, 0.0f};
    rail.transform.localScale = {look.inkScale, look.inkScale, 1.0f};

    engine::SceneObject& marker = ui::Rect(scene, "Marker", &rail, {0, 0}, {0, 0});
    marker.Get<engine::RectTransform>()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    marker.transform.localPosition = {0.0f, markerTravel, 0.0f};
    hud.inkMarker = &marker.transform;
    const float markerWidth = (look.inkWidth + 2.0f * look.inkFrame) / look.inkScale + 14.0f;
    if (look.markerRim > 0.0f)
        ui::Panel(scene, "MarkerRim", marker, {0, 0},
                  {markerWidth + 2.0f * look.markerRim, look.markerHeight + 2.0f * look.markerRim},
                  look.inkFrameColor, 0.5f * look.markerHeight + look.markerRim);
    ui::Panel(scene, "MarkerBar", marker, {0, 0}, {markerWidth, look.markerHeight}, look.marker,
              0.5f * look.markerHeight);
    Glyph(scene, "Pointer", marker, {-0.5f * markerWidth - 16.0f, 0}, 60.0f, glyphCaret, look.marker);

    // What the bar measures: a drop over it and the word under it.
    const float top = 0.5f * frame.y;
    if (look.iconPlate)
        Plate(scene, "IconPlate", body, {0, top + 38.0f}, {62, 62}, look);
    Glyph(scene, "Icon", body, {0, top + 38.0f}, 54.0f, glyphDrop, look.iconInk);
    HudText(scene, "Caption", body, {0, -top - 30.0f}, {140, 44}, "INK", 32, look.captionInk, look);

    bar.Add<engine::Animator>(hud::InkBarController(look));
}

// Speed bar ----------------------------------------------------------------------------------------------

void BuildSpeedBar(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    const vec2 track = look.speedSize;
    const vec2 frame = track + vec2(2.0f * look.inkFrame);
    engine::SceneObject& bar = ui::Rect(scene, "SpeedBar", &root, look.speedPos, frame);
    auto& group = bar.Add<engine::CanvasGroup>();
    group.alpha = 0.0f; // shown once the cars drive
    group.blocksRaycasts = false;
    hud.speedBar = &bar;

    const float radius = SpeedRadius(look);
    if (look.inkFrame > 0.0f)
        ui::Panel(scene, "Frame", bar, {0, 0}, frame, look.inkFrameColor, radius + look.inkFrame);
    engine::RoundedImage& trackImg = ui::Panel(scene, "Track", bar, {0, 0}, track, look.track, radius);
    engine::SceneObject& fillObj = ui::Fill(scene, "Fill", trackImg.Object());
    engine::Image& fill = PlainImage(fillObj, look.speed);
    fill.sprite = hud::TubeSprite(track, radius);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillOrigin = engine::Image::OriginHorizontal::Left;
    fill.fillAmount = 0.0f;
    hud.speedFill = &fill;

    const vec2 iconAt(-0.5f * frame.x - 34.0f, 0.0f);
    if (look.iconPlate)
        Plate(scene, "IconPlate", bar, iconAt, {62, 62}, look);
    Glyph(scene, "Icon", bar, iconAt, 52.0f, glyphBolt, look.speed);
}

// Texts --------------------------------------------------------------------------------------------------

void BuildCountdown(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    // As wide as "GO!" needs: the bounce then shrinks only as far as the screen's safe area asks.
    engine::SceneObject& countdown = ui::Rect(scene, "Countdown", &root, look.countdownPos, {560, 320});
    // The countdown takes the text of its first child.
    HudText(scene, "Text", countdown, {0, 0}, {560, 320}, "", look.countdownSize, look.countdownInk, look);
    countdown.Add<engine::Animator>(hud::BounceController(1.9f));
    countdown.Add<engine::KeepInside>();
    hud.countdown = &countdown;
}

void BuildFeedback(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    engine::SceneObject& feedback = ui::Rect(scene, "Feedback", &root, look.feedbackPos, {660, 160});
    auto& group = feedback.Add<engine::CanvasGroup>();
    group.alpha = 0.0f; // nothing to say yet
    group.blocksRaycasts = false;
    engine::SceneObject& scale = ui::Rect(scene, "Scale", &feedback, {0, 0}, {620, 160});
    scale.Add<engine::KeepInside>(); // the pop-up overshoots: it shrinks rather than run off the screen
    scale.transform.localScale = {0.0f, 0.0f, 0.0f};
    if (look.feedbackPlate)
        Plate(scene, "Plate", scale, {0, 0}, {600, look.feedbackSize * 1.25f}, look);
    hud.feedbackText =
        &HudText(scene, "Text", scale, {0, 0}, {580, 150}, "", look.feedbackSize, Color::White(), look);
    hud.feedback = &feedback;
    hud.feedbackScale = &scale.transform;
}

void BuildTutorial(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    engine::SceneObject& tutorial = ui::Rect(scene, "Tutorial", &root, look.tutorialPos, {640, 260});
    if (look.tutorialPlate)
        Plate(scene, "Plate", tutorial, {0, -60}, {560, 90}, look);
    HudText(scene, "Text", tutorial, {0, -60}, {540, 90}, "DRAW YOUR ROAD", look.tutorialSize,
            look.tutorialInk, look);
    // A finger sliding sideways over the words: press and drag.
    engine::SceneObject& finger = ui::Rect(scene, "Finger", &tutorial, {0, 60}, {120, 120});
    engine::Text& hand = Glyph(scene, "Hand", finger, {0, 0}, 110.0f, glyphHand, Color::White());
    auto& handShadow = hand.Object().Add<engine::Shadow>();
    handShadow.effectColor = Color(0, 0, 0, 0.35f);
    handShadow.effectDistance = {4, -5};
    finger.Add<engine::Animator>(hud::FingerController());
    tutorial.SetActive(false); // shown by the drawing in the first level
    hud.tutorialText = &tutorial;
}

// The prompts that teach, beside the tutorial: the same finger and words from the first frame of drawing,
// the ground hint by the ink bar and the hold prompt of the drive.
void BuildPrompts(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    engine::SceneObject& draw = ui::Rect(scene, "DrawPrompt", &root, look.tutorialPos, {640, 300});
    if (look.tutorialPlate)
        Plate(scene, "Plate", draw, {0, -80}, {560, 90}, look);
    HudText(scene, "Text", draw, {0, -80}, {540, 90}, "DRAW YOUR ROAD", look.tutorialSize, look.tutorialInk, look);
    engine::SceneObject& finger = ui::Rect(scene, "Finger", &draw, {0, 60}, {120, 120});
    engine::Text& hand = Glyph(scene, "Hand", finger, {0, 0}, 110.0f, glyphHand, Color::White());
    auto& handShadow = hand.Object().Add<engine::Shadow>();
    handShadow.effectColor = Color(0, 0, 0, 0.35f);
    handShadow.effectDistance = {4, -5};
    finger.Add<engine::Animator>(hud::DragController());
    draw.SetActive(false);
    hud.drawPrompt = &draw;

    const float hintSize = std::max(28.0f, 0.75f * static_cast<float>(look.tutorialSize));
    engine::SceneObject& hint = ui::Rect(scene, "GroundHint", &root, look.tutorialPos + vec2(40, 170), {560, 70});
    Plate(scene, "Plate", hint, {0, 0}, {520, hintSize * 1.6f}, look);
    ui::Panel(scene, "Dot", hint, {-235, 0}, {22, 22}, look.ground, 11.0f);
    HudText(scene, "Text", hint, {15, 0}, {440, 60}, "DRAWING ON GROUND IS FREE", static_cast<int>(hintSize),
            look.ground, look);
    hint.SetActive(false);
    hud.groundHint = &hint;

    engine::SceneObject& hold = ui::Rect(scene, "HoldPrompt", &root, look.tutorialPos + vec2(0, -30), {600, 120});
    if (look.tutorialPlate)
        Plate(scene, "Plate", hold, {0, 0}, {520, 100}, look);
    HudText(scene, "Text", hold, {0, 0}, {500, 100}, "HOLD TO DRIVE", look.tutorialSize + 8, look.tutorialInk,
            look);
    hold.SetActive(false);
    hud.holdPrompt = &hold;

    auto& prompts = root.Add<RacePrompts>();
    prompts.drawPrompt = draw;
    prompts.groundHint = hint;
    prompts.holdPrompt = hold;
    if (hud.tutorialText)
        prompts.tutorial = *hud.tutorialText;
}

void BuildPlaceDisplay(engine::Scene& scene, engine::SceneObject& root, const HudLook& look, RaceHud& hud)
{
    engine::SceneObject& place = ui::Rect(scene, "PlaceDisplay", &root, look.placePos, look.placeBox);
    if (look.placePlate)
        Plate(scene, "Plate", place, {0, 0}, look.placeBox, look);
    hud.placeText = &HudText(scene, "Text", place, {0, 0}, look.placeBox - vec2(16, 8), "1st", look.placeSize,
                             hud.placeColors[0], look);
    place.Add<engine::Animator>(hud::BounceController(1.5f));
    place.Add<engine::KeepInside>(); // its bounce starts at one and a half times its size, by the edge
    place.SetActive(false); // shown from "GO!" until the player's car reaches the end
    hud.placeDisplay = &place;
}

// The final place and the crown, inside the edition's win panel so they pop in with it.
void BuildFinalPlace(engine::Scene& scene, engine::SceneObject& gameCanvas, engine::SceneObject& root,
                     const HudLook& look, RaceHud& hud)
{
    const std::string panels =
        std::string(editions::StyleOf(StandardAssets::Config::DesignSettings::version).name);
    engine::Transform* content = gameCanvas.transform.Find(panels + "Panels/WinPanel/Content");
    engine::SceneObject* parent = content ? &content->Object() : nullptr;
    engine::SceneObject& group =
        parent ? ui::Fill(scene, "FinalPlace", *parent) : ui::Fill(scene, "FinalPlace", root);
    if (!parent)
        group.SetActive(false); // no win panel to stand in: kept for the race, out of sight
    if (look.finalCard.x > 0.0f)
        Plate(scene, "Card", group, look.finalCardPos, look.finalCard, look);
    engine::SceneObject& crownObj = ui::Rect(scene, "Crown", &group, look.crownPos, look.crownSize);
    engine::Image& crown = PlainImage(crownObj, hud.placeColors[0]);
    crown.sprite = hud::CrownSprite();
    crown.preserveAspect = true;
    auto& crownShadow = crownObj.Add<engine::Shadow>();
    crownShadow.effectColor = look.shadow.a > 0.0f ? look.shadow : Color(0, 0, 0, 0.3f);
    crownShadow.effectDistance = {0, -5};
    hud.crown = &crown;
    hud.finalPlaceText =
        &HudText(scene, "Place", group, look.finalPos, {300, 130}, "", look.finalSize, look.finalInk, look);
}

} // namespace

std::vector<std::function<void()>> RaceHudSpriteSteps()
{
    const HudLook& look = hud::LookOf(StandardAssets::Config::DesignSettings::version);
    std::vector<std::function<void()>> steps = hud::TubeSpriteSteps(InkTrack(look), look.trackRadius);
    for (auto& step : hud::TubeSpriteSteps(look.speedSize, SpeedRadius(look)))
        steps.push_back(std::move(step));
    steps.emplace_back([] { hud::CrownSprite(); });
    return steps;
}

RaceHud BuildRaceHud(engine::Scene& scene, engine::SceneObject& gameCanvas)
{
    StandardAssets::Resources::RegisterFonts(); // the glyphs' font, also in a scene without Resources
    const HudLook& look = hud::LookOf(StandardAssets::Config::DesignSettings::version);
    RaceHud hud;
    hud.placeColors.assign(look.placeColors.begin(), look.placeColors.end());

    engine::SceneObject& root = ui::Fill(scene, "RaceHud", gameCanvas);
    // First under the game canvas, so the win and lose panels draw over the race's bars and texts.
    root.transform.SetAsFirstSibling();
    auto& group = root.Add<engine::CanvasGroup>();
    group.blocksRaycasts = false; // a press anywhere is the finger drawing, never the interface

    BuildInkBar(scene, root, look, hud);
    BuildSpeedBar(scene, root, look, hud);
    BuildTutorial(scene, root, look, hud);
    BuildPrompts(scene, root, look, hud);
    BuildPlaceDisplay(scene, root, look, hud);
    BuildFeedback(scene, root, look, hud);
    BuildCountdown(scene, root, look, hud);
    BuildFinalPlace(scene, gameCanvas, root, look, hud);
    return hud;
}

} // namespace content
