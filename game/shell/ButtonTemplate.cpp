#include "game/shell/ButtonTemplate.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/ui/ButtonChild.h"
#include "game/shell/ButtonClick.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/CaptionInk.h"
#include "game/ui/GlossClip.h"
#include "game/ui/IconScript.h"
#include "game/ui/ReadableText.h"
#include "game/ui/TextScript.h"
#include "game/ui/vfxGloss.h"
#include "game/ui/vfxGlow.h"

namespace StandardAssets {

namespace {

engine::SceneObject& Rect(engine::Scene& scene, const char* name, engine::SceneObject& parent, glm::vec2 size,
                          glm::vec2 position = {0.0f, 0.0f})
{
    engine::SceneObject& obj = scene.Create(name, parent);
    auto& rect = obj.Add<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return obj;
}

engine::SceneObject& Layer(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                           glm::vec2 size, glm::vec2 position = {0.0f, 0.0f})
{
    engine::SceneObject& obj = Rect(scene, name, parent, size, position);
    obj.Add<engine::RoundedImage>().raycastTarget = false;
    return obj;
}

} // namespace

float ButtonTemplate::Height(UIButtonSize size)
{
    return size == UIButtonSize::Round ? 90.0f : 110.0f;
}

ButtonScript& ButtonTemplate::Create(engine::Scene& scene, engine::SceneObject& parent, const ButtonDef& def)
{
    // The build runs when the tree is whole, so the layer lists must be filled first.
    scene.BeginBuild();
    const float h = Height(def.size);
    const bool round = def.size == UIButtonSize::Round;
    // Heights stay as made here; the build sets the widths from the size class.
    const float backH = h - 15.0f;
    const float frontH = round ? backH : h - 30.0f;

    // The root's rectangle is the touch area: the background's size after the design's scaling.
    Button probe;
    probe.uiButtonSize = def.size;
    probe.SetSize();
    const float scaling = Config::DesignSettings::buttonScaling;
    engine::SceneObject& root =
        Rect(scene, def.name.c_str(), parent, {probe.d.a * scaling, h * scaling}, def.position);
    // The root's own rectangle catches the press; the layers let it through.
    auto& hit = root.Add<engine::Image>();
    hit.color = engine::Color::Clear();
    auto& script = root.Add<ButtonScript>();
    root.Add<ButtonClick>();
    Button& b = script.button;
    b.uiButtonSize = def.size;
    b.uiColor = def.color;
    b.uiVFX = def.vfx;
    b.iconOn = def.iconOn;
    b.uiIcon = def.icon;
    b.text = def.text;
    b.transparentButton = def.transparent;
    b.iconBack = def.iconBack;

    engine::SceneObject& scalingObj = scene.Create("Scaling", root);
    auto addGlow = [&b](engine::SceneObject& front) { b.vfxGlow.push_back(front.Add<vfxGlow>()); };

    engine::SceneObject& mono = scene.Create("Mono", scalingObj);
    mono.Add<ButtonChild>(UIColorDesign::mono);
    b.background.push_back(Layer(scene, "Background", mono, {h, h}));
    engine::SceneObject& monoFront = Layer(scene, "Front", mono, {h, backH});
    b.front.push_back(monoFront);
    addGlow(monoFront);

    engine::SceneObject& inner = scene.Create("Inner", scalingObj);
    inner.Add<ButtonChild>(UIColorDesign::inner);
    b.background.push_back(Layer(scene, "Background", inner, {h, h}));
    b.back.push_back(Layer(scene, "Back", inner, {h, backH}));
    engine::SceneObject& innerFront =
        Layer(scene, "Front", inner, {h, round ? backH - 10.0f : frontH}, {0.0f, round ? 5.0f : 6.0f});
    b.front.push_back(innerFront);
    addGlow(innerFront);

    engine::SceneObject& outer = scene.Create("Outer", scalingObj);
    outer.Add<ButtonChild>(UIColorDesign::outer);
    b.background.push_back(Layer(scene, "Background", outer, {h, h}));
    b.back.push_back(Layer(scene, "Back", outer, {h, backH}));
    engine::SceneObject& outerFront = Layer(scene, "Front", outer, {h, round ? backH - 15.0f : frontH});
    b.front.push_back(outerFront);
    addGlow(outerFront);
    // The caption is sized from the first front: the one of the shown variant matters little, as all
    // three fronts share the width.

    // Wide enough for the highlight's lean over the front's height; the sprite fades out before its edges.
    constexpr float streakWidth = 80.0f;
    engine::SceneObject& gloss = Rect(scene, "Gloss", scalingObj, {streakWidth, frontH - 4.0f});
    b.vfxGloss.push_back(gloss.Add<vfxGloss>());
    engine::SceneObject& streak = Rect(scene, "Streak", gloss, {streakWidth, frontH - 4.0f});
    auto& glossImage = streak.Add<engine::Image>();
    glossImage.sprite = GlossClip::StreakSprite();
    glossImage.color = engine::Color(1, 1, 1, 0.55f);
    glossImage.raycastTarget = false;
    auto& clip = gloss.Add<GlossClip>(); // after vfxGloss: trims the streak once it has moved
    clip.streak = *streak.Get<engine::RectTransform>();
    clip.streakWidth = streakWidth;
    for (const auto& front : b.front)
        clip.fronts.push_back(*front->Get<engine::RectTransform>());

    const float plate = round ? 60.0f : 72.0f;
    engine::SceneObject& iconPlate = Layer(scene, "IconPlate", scalingObj, {plate, plate});
    b.icon.push_back(iconPlate);
    engine::SceneObject& icon = Rect(scene, "Icon", iconPlate, {plate, plate});
    auto& glyph = icon.Add<engine::Text>();
    glyph.fontSize = static_cast<int>(plate * 0.62f);
    glyph.alignment = engine::TextAnchor::MiddleCenter;
    glyph.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    glyph.raycastTarget = false;
    icon.Add<IconScript>(def.icon);
    b.icons.push_back(icon);

    engine::SceneObject& label = Rect(scene, "Text", scalingObj, {h, frontH});
    auto& caption = label.Add<engine::Text>();
    caption.fontSize = 44;
    caption.alignment = engine::TextAnchor::MiddleCenter;
    caption.horizontalOverflow = engine::HorizontalWrapMode::Overflow; // one line, shrunk to fit
    caption.resizeTextForBestFit = true;
    caption.resizeTextMinSize = 20;
    caption.resizeTextMaxSize = 44;
    caption.raycastTarget = false;
    label.Add<TextScript>();
    ReadableText::Apply(caption); // a rim against the button's own face, whatever its colour
    b.buttonText = caption;
    // On the root: Round and SmallIcon buttons hide their caption's object, and their icon still needs it.
    auto& ink = root.Add<CaptionInk>();
    ink.caption = caption;
    ink.lightInk = caption.color;
    for (const auto& front : b.front)
        ink.fronts.push_back(*front->Get<engine::Image>());
    ink.plates.push_back(*iconPlate.Get<engine::Image>());
    ink.icon = glyph;

    scene.EndBuild();
    return script;
}

} // namespace StandardAssets
