#include "game/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/ui/ButtonChild.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/IconScript.h"
#include "game/ui/Resources.h"
#include "game/ui/TextScript.h"
#include "game/ui/vfxGloss.h"
#include "game/ui/vfxGlow.h"

namespace StandardAssets {

namespace {

using Layer = std::vector<engine::Ref<engine::SceneObject>>;

// Skips empty references and destroyed objects, so the layer steps built on it need no checks of
// their own.
template <class Fn> void ForEach(const Layer& layer, Fn&& fn)
{
    for (const engine::Ref<engine::SceneObject>& ref : layer)
        if (engine::SceneObject* obj = ref.Get(); obj && !obj->IsDestroyed())
            fn(*obj);
}

void SetCorner(const Layer& layer, float radius)
{
    ForEach(layer, [radius](engine::SceneObject& obj) {
        if (auto* rounded = obj.Get<engine::RoundedImage>())
            rounded->SetRadius(radius);
    });
}

void Paint(const Layer& layer, const engine::Color& color)
{
    ForEach(layer, [&color](engine::SceneObject& obj) {
        if (auto* image = obj.Get<engine::Image>())
            image->color = color;
    });
}

void Show(const Layer& layer, bool on)
{
    ForEach(layer, [on](engine::SceneObject& obj) { obj.SetActive(on); });
}

void SetWidth(const Layer& layer, float width)
{
    ForEach(layer, [width](engine::SceneObject& obj) {
        if (auto* rect = obj.Get<engine::RectTransform>())
            rect->sizeDelta.x = width;
    });
}

} // namespace

void Button::Init(ButtonScript& owner)
{
    // Has to be stored first: the build below reads the owner's transform through it without a
    // null check.
    buttonScript = owner;
    Init();
}

void Button::Init()
{
    engine::Transform& own = buttonScript->GetTransform();
    buttonTransform = own;
    // With no child this is null, and the variant and scaling steps then do nothing.
    scalingTransform = own.ChildCount() > 0 ? &own.GetChild(0) : nullptr;
    // Without a Resources instance the corners keep the radii they already have.
    if (Resources::scr)
        SetCorners(Resources::scr->GetShape(UIType::Button));
    SetColors();
    SetIcon();
    AdjustText();
    // Must come before SetVFX, which places the gloss at d.e, and before SetText, which reads the
    // front width written here.
    SetSize();
    SetVFX(true);
    SetDesign();
    SetButtonDesign();
    SetText(text);
    SetScaling();
}

void Button::SetCorners(const DataBlock& corners)
{
    SetCorner(background, corners.a);
    SetCorner(back, corners.b);
    SetCorner(front, corners.c);
    SetCorner(icon, corners.d);
}

void Button::SetColors()
{
    const Resources::Palette& palette = Resources::GetColors(uiColor);
    Paint(background, palette[0]);
    Paint(back, palette[1]);
    Paint(front, palette[2]);
    Paint(icon, palette[3]);
}

void Button::SetIcon()
{
    Show(icon, iconOn);
    ForEach(icons, [this](engine::SceneObject& obj) {
        if (auto* script = obj.Get<IconScript>())
        {
            // Set before the icon's Init so that the build already sees it.
            script->uiShadow = UIShadow::None;
            script->Init(uiIcon, false);
        }
    });
}

void Button::AdjustText()
{
    // The upper-case result replaces the field itself, so the caption as first typed is not kept.
    text = TextScript::ToUpper(text);
    if (engine::Text* caption = buttonText.Get())
        if (auto* script = caption->Object().Get<TextScript>())
            script->textShadow = UIShadow::None;
}

void Button::SetSize()
{
    const float ss = Config::DesignSettings::sideScaling;
    switch (uiButtonSize)
    {
    case UIButtonSize::XSmall:
        d = DataBlock{ss + 220, ss + 205, ss + 205, -0.5f * ss - 65, ss + 155};
        break;
    case UIButtonSize::Small:
        d = DataBlock{ss + 270, ss + 255, ss + 255, -0.5f * ss - 90, ss + 180};
        break;
    case UIButtonSize::Medium:
        // With a sideScaling of 20 this gives widths 340, 325 and 325, icon x -125 and gloss 225.
        d = DataBlock{ss + 320, ss + 305, ss + 305, -0.5f * ss - 115, ss + 205};
        break;
    case UIButtonSize::Large:
        d = DataBlock{ss + 370, ss + 355, ss + 355, -0.5f * ss - 140, ss + 230};
        break;
    case UIButtonSize::Round:
        // Widths are fixed here; only the gloss value follows sideScaling.
        d = DataBlock{90, 75, 75, 0, ss + 50};
        break;
    case UIButtonSize::SmallIcon:
        d = DataBlock{ss + 220, ss + 205, ss + 205, 0, ss + 155};
        break;
    }
    if (Config::DesignSettings::uiColorDesign == UIColorDesign::outer)
        d.b += 15; // the back layer shows as a rim around the front
    SetWidth(background, d.a);
    SetWidth(back, d.b);
    SetWidth(front, d.c);
    ForEach(icon, [this](engine::SceneObject& obj) {
        if (auto* rect = obj.Get<engine::RectTransform>())
            rect->anchoredPosition = {d.d, rect->anchoredPosition.y};
    });
}

// Both effects are switched off first, so changing uiVFX leaves no earlier effect running. Passing
// false stops there; passing true then starts the chosen one, if there is one.
void Button::SetVFX(bool empty)
{
    SetGloss(false);
    SetGlow(false);
    if (!empty)
        return;
    if (uiVFX == UIVFX::glow)
        SetGlow(true);
    else if (uiVFX == UIVFX::gloss)
        SetGloss(true);
}

void Button::SetGloss(bool activate)
{
    for (const engine::Ref<StandardAssets::vfxGloss>& ref : vfxGloss)
    {
        StandardAssets::vfxGloss* gloss = ref.Get();
        if (!gloss || gloss->IsDestroyed())
            continue;
        gloss->Object().SetActive(activate);
        const float y = gloss->LocalPosition().y;
        gloss->SetStart(d.e);
        // Only x is reset to the start position; the height set in the scene is kept.
        gloss->SetLocalPosition({d.e, y});
        gloss->startAnimate = true;
    }
}

void Button::SetGlow(bool activate)
{
    if (vfxGlow.empty())
        return;
    const Resources::Palette& palette = Resources::GetColors(uiColor);
    for (const engine::Ref<StandardAssets::vfxGlow>& ref : vfxGlow)
    {
        StandardAssets::vfxGlow* glow = ref.Get();
        if (!glow || glow->IsDestroyed())
            continue;
        glow->SetEnabled(activate);
        // The glow starts from the colour the front layer is painted in, entry 2, and ends at
        // entry 5.
        glow->startColor = palette[2];
        glow->endColor = palette[5];
        glow->startAnimate = true;
    }
}

void Button::SetDesign()
{
    CheckButtonBackground();
    CheckTrasparent();
    CheckIconBack();
}

void Button::CheckButtonBackground()
{
    Show(background, Config::DesignSettings::buttonBackground);
}

void Button::CheckTrasparent()
{
    // Transparency wins over the global background setting.
    Show(background, !transparentButton && Config::DesignSettings::buttonBackground);
    Show(back, !transparentButton);
    if (transparentButton)
        Paint(front, Resources::GetTransparentImageColor());
    else
        SetColors();
    SetVFX(!transparentButton);
}

void Button::CheckIconBack()
{
    ForEach(icon, [this](engine::SceneObject& obj) {
        if (auto* image = obj.Get<engine::Image>())
            image->SetEnabled(iconBack);
    });
}

void Button::SetButtonDesign()
{
    engine::Transform* scaling = scalingTransform.Get();
    if (!scaling)
        return;
    for (engine::Transform* child : scaling->Children())
        if (auto* variant = child->Object().Get<ButtonChild>())
            child->Object().SetActive(variant->uiColorDesign == Config::DesignSettings::uiColorDesign);
}

void Button::SetText(const std::string& caption)
{
    engine::Text* label = buttonText.Get();
    if (!label)
        return;
    // These two sizes carry no caption: it is hidden, and its text and rectangle stay untouched.
    if (uiButtonSize == UIButtonSize::Round || uiButtonSize == UIButtonSize::SmallIcon)
    {
        label->Object().SetActive(false);
        return;
    }
    label->Object().SetActive(true);
    label->text = caption;
    engine::SceneObject* first = front.empty() ? nullptr : front.front().Get();
    auto* frontRect = first ? first->Get<engine::RectTransform>() : nullptr;
    auto* textRect = label->Object().Get<engine::RectTransform>();
    if (!frontRect || !textRect)
        return;
    const glm::vec2 size = frontRect->sizeDelta;
    if (iconOn)
    {
        // 30 units of margin plus 65 for the icon; the caption moves right by half the icon.
        textRect->anchoredPosition = {32.5f, 0.0f};
        // A front 305 wide leaves 210 for the caption here, against 275 without an icon.
        textRect->sizeDelta = {size.x - 95.0f, size.y};
    }
    else
    {
        textRect->anchoredPosition = {0.0f, 0.0f};
        textRect->sizeDelta = {size.x - 30.0f, size.y};
    }
}

void Button::SetScaling()
{
    if (engine::Transform* scaling = scalingTransform.Get())
        scaling->localScale = glm::vec3(Config::DesignSettings::buttonScaling);
}

} // namespace StandardAssets
