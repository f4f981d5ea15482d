/*
 * Turns short calls into interface objects: each builder creates an object, adds its components
 * and returns a reference, so the caller can adjust the result. Rect is the base of Panel and
 * Label, and PalettePanel starts from a Panel and leaves its colour to a painter. Button leaves
 * construction to ButtonTemplate and only attaches the action.
 */
#include "game/content/ShellScenesUi.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/shell/CanvasSetup.h"
#include "game/shell/SA.h"
#include "game/ui/BarDesign.h"
#include "game/shell/ButtonClick.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/ReadableText.h"
#include "game/ui/SetColor.h"
#include "game/ui/TextScript.h"

namespace content::ui {

engine::SceneObject& Rect(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                          glm::vec2 position, glm::vec2 size)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    auto& rect = obj.Add<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return obj;
}

engine::SceneObject& Fill(engine::Scene& scene, const std::string& name, engine::SceneObject& parent)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    obj.Add<engine::RectTransform>().Stretch();
    return obj;
}

engine::SceneObject& Canvas(engine::Scene& scene, const std::string& name, StandardAssets::CanvasType role,
                            int sortingOrder)
{
    // Created without a parent, so each canvas is a root of the scene.
    engine::SceneObject& obj = scene.Create(name);
    obj.Add<engine::RectTransform>();
    obj.Add<engine::Canvas>().sortingOrder = sortingOrder;
    auto& scaler = obj.Add<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    obj.Add<StandardAssets::CanvasSetup>().canvasType = role;
    return obj;
}

engine::RoundedImage& Panel(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                            glm::vec2 position, glm::vec2 size, engine::Color color, float radius,
                            bool blocksPresses)
{
    engine::SceneObject& obj = Rect(scene, name, &parent, position, size);
    auto& img = obj.Add<engine::RoundedImage>();
    img.color = color;
    img.SetRadius(radius);
    img.raycastTarget = blocksPresses;
    return img;
}

engine::RoundedImage& PalettePanel(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                   glm::vec2 position, glm::vec2 size, StandardAssets::UIColors color,
                                   int paletteIndex, bool rounded)
{
    // White and radius 0 are starting values: colouring is left to the SetColor painter added
    // next, and with `rounded` false this function leaves the corners square.
    engine::RoundedImage& img = Panel(scene, name, parent, position, size, engine::Color::White(), 0.0f);
    auto& painter = img.Object().Add<StandardAssets::SetColor>(color);
    // The index picks the painter's list that receives the image: 0 is background, 1 is back, and
    // any other value, 2 or -1 alike, ends up in front.
    switch (paletteIndex)
    {
    case 0:
        painter.background.push_back(img);
        break;
    case 1:
        painter.back.push_back(img);
        break;
    default:
        painter.front.push_back(img);
        break;
    }
    if (rounded)
        img.Object().Add<StandardAssets::BarDesign>(); // ends follow the design's shape
    return img;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, int fontSize,
                    engine::TextAnchor alignment, engine::Color color)
{
    engine::SceneObject& obj = Rect(scene, name, &parent, position, size);
    auto& t = obj.Add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    t.raycastTarget = false; // captions never swallow a tap
    // A caption wider than `size.x` runs on past its rectangle instead of wrapping, so the width
    // serves to place the text by its alignment rather than to limit it.
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    auto& style = obj.Add<StandardAssets::TextScript>();
    style.text = t;
    // Comes after the font size and colour are set, so it works on their final values. A caller
    // that changes them on the returned text gets no second pass from here.
    StandardAssets::ReadableText::Apply(t); // large words keep a rim against any background
    return t;
}

StandardAssets::ButtonScript& Button(engine::Scene& scene, engine::SceneObject& parent,
                                     const StandardAssets::ButtonDef& def, std::function<void()> action)
{
    StandardAssets::ButtonScript& button = StandardAssets::ButtonTemplate::Create(scene, parent, def);
    // If the created button has no ButtonClick, the action is dropped and the button is still
    // returned.
    if (auto* click = button.Object().Get<StandardAssets::ButtonClick>())
        click->onClick.AddPersistent(std::move(action));
    return button;
}

engine::Color Hsv(float h, float s, float v, float alpha)
{
    // The numbers are passed on unscaled, so a caller writes 50 for half saturation, not 0.5.
    return StandardAssets::SA::GetColor(h, s, v, alpha);
}

} // namespace content::ui
