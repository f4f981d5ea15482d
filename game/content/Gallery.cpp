#include "game/content/Gallery.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/GalleryPreview.h"
#include "game/config/Config.h"
#include "game/ui/BarDesign.h"
#include "game/ui/ButtonScript.h"
#include "game/shell/ButtonTemplate.h"
#include "game/ui/IconScript.h"
#include "game/ui/Resources.h"
#include "game/ui/SetColor.h"
#include "game/ui/TextScript.h"
#include "game/ui/UIGradient.h"

namespace content {

namespace {

using namespace StandardAssets;

// Layout in reference units (720 x 1280), positions of centres measured from the top centre.
engine::SceneObject& Place(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                           glm::vec2 size, glm::vec2 fromTop)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    auto& rect = obj.Add<engine::RectTransform>();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.sizeDelta = size;
    rect.anchoredPosition = fromTop;
    return obj;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                    glm::vec2 size, glm::vec2 fromTop, const std::string& text, int fontSize,
                    UIShadow shadow = UIShadow::None)
{
    engine::SceneObject& obj = Place(scene, name, parent, size, fromTop);
    auto& t = obj.Add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // One line each; a wide design font shrinks the label into its box instead of wrapping out of it.
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = fontSize / 2;
    t.resizeTextMaxSize = fontSize;
    t.raycastTarget = false;
    obj.Add<TextScript>().textShadow = shadow;
    return t;
}

// Width of a button on the screen, reference units, as the design makes it.
float ButtonWidth(UIButtonSize size)
{
    Button probe;
    probe.uiButtonSize = size;
    probe.SetSize();
    return probe.d.a * Config::DesignSettings::buttonScaling;
}

constexpr float rowGap = 14.0f;   // between the buttons of a row
constexpr float rowRoom = 700.0f; // widest a row may be

float RowWidth(const std::vector<ButtonDef>& defs)
{
    float total = -rowGap;
    for (const ButtonDef& def : defs)
        total += ButtonWidth(def.size) + rowGap;
    return total;
}

// Height of a row on the screen, after the scaling of ButtonRow.
float RowHeight(const std::vector<ButtonDef>& defs)
{
    float height = 0.0f;
    for (const ButtonDef& def : defs)
        height = std::max(height, ButtonTemplate::Height(def.size) * Config::DesignSettings::buttonScaling);
    return height * std::min(1.0f, rowRoom / RowWidth(defs));
}

// A row of buttons centred at `fromTop`, rowGap apart; a row wider than the screen is scaled to fit,
// so every edition's sizes can be compared on one page.
void ButtonRow(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
               const std::vector<ButtonDef>& defs, float fromTop)
{
    const float total = RowWidth(defs);
    engine::SceneObject& row =
        Place(scene, name, parent, {total, ButtonTemplate::Height(UIButtonSize::Medium)}, {0, fromTop});
    if (total > rowRoom)
        row.transform.localScale = glm::vec3(rowRoom / total);
    float x = -0.5f * total;
    for (ButtonDef def : defs)
    {
        const float w = ButtonWidth(def.size);
        def.position = {x + 0.5f * w, 0.0f};
        ButtonTemplate::Create(scene, row, def);
        x += w + rowGap;
    }
}

// Rows stacked down the page: each starts `gap` under the one before, however tall the edition's
// buttons are (tavrol's are tall and outlined, and must not overlap). The gap shares out the height the
// rows leave, so an edition with small buttons fills the page to its foot as a tall one does.
struct Column
{
    float bottom = 0.0f; // lowest edge so far, reference units
    float gap = 10.0f;
    static constexpr float minGap = 10.0f;

    /// Spreads `heights` from `top` down to `foot` (both reference units from the top, negative).
    static Column Spread(float top, float foot, const std::vector<float>& heights)
    {
        float sum = 0.0f;
        for (float h : heights)
            sum += h;
        const float room = top - foot - sum;
        const float n = static_cast<float>(heights.size());
        return {top, heights.empty() ? minGap : std::max(minGap, room / n)};
    }

    float Next(float height) // centre of the next row of this height
    {
        const float centre = bottom - gap - 0.5f * height;
        bottom = centre - 0.5f * height;
        return centre;
    }
};

constexpr const char* colorNames[] = {"blue",   "gold", "green", "red", "purple",
                                      "orange", "pink", "grey",  "dark"};
constexpr const char* editionNames[] = {"tavrol", "quimsel", "ardune", "pelsker"};
constexpr const char* skyNames[] = {"blue", "orange", "green", "purple", "red", "space", "beach"};

constexpr float iconsHeight = 58.0f;
constexpr float textHeight = 70.0f;
constexpr float skyHeight = 120.0f;
constexpr float skyBlockHeight = skyHeight + 28.0f; // the swatches and their names under them
constexpr float barHeight = 44.0f;

/// The page's canvas over a dark backdrop, with the edition's name on top.
engine::SceneObject& GalleryCanvas(engine::Scene& scene)
{
    scene.Create("Resources").Add<Resources>();
    scene.Create("EventSystem").Add<engine::EventSystem>();

    engine::SceneObject& canvasObj = scene.Create("Canvas");
    canvasObj.Add<engine::Canvas>();
    auto& scaler = canvasObj.Add<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;

    engine::SceneObject& backdrop = scene.Create("Backdrop", canvasObj);
    backdrop.Add<engine::RectTransform>().Stretch();
    auto& backdropImage = backdrop.Add<engine::Image>();
    backdropImage.color = engine::Color(0.13f, 0.14f, 0.18f, 1.0f);
    backdropImage.raycastTarget = false;

    const auto edition = static_cast<int>(Config::DesignSettings::version);
    const std::string editionName = edition >= 0 && edition < 4 ? editionNames[edition] : "?";
    Label(scene, "Title", canvasObj, {680, 60}, {0, -45}, "Interface kit - " + editionName, 40);
    return canvasObj;
}

using ButtonRows = std::vector<std::pair<std::string, std::vector<ButtonDef>>>;

/// The button rows: every size class, the effects, icons and a transparent one; then every palette colour.
ButtonRows GalleryButtons()
{
    ButtonRows rows;
    rows.push_back({"Sizes1",
                    {{.name = "Large",
                      .size = UIButtonSize::Large,
                      .vfx = UIVFX::gloss,
                      .iconOn = true,
                      .icon = UIIcon::Shop,
                      .text = "Large"},
                     {.name = "Medium",
                      .size = UIButtonSize::Medium,
                      .color = UIColors::green,
                      .vfx = UIVFX::glow,
                      .text = "Medium"}}});
    rows.push_back(
        {"Sizes2",
         {{.name = "Small",
           .size = UIButtonSize::Small,
           .color = UIColors::gold,
           .iconOn = true,
           .icon = UIIcon::Restart,
           .text = "Small"},
          {.name = "XSmall", .size = UIButtonSize::XSmall, .color = UIColors::red, .text = "XSmall"},
          {.name = "SmallIcon",
           .size = UIButtonSize::SmallIcon,
           .color = UIColors::purple,
           .iconOn = true,
           .icon = UIIcon::Sound}}});
    std::vector<ButtonDef> third;
    for (UIIcon icon : {UIIcon::Settings, UIIcon::Haptic, UIIcon::x})
        third.push_back({.name = "Round" + std::to_string(third.size()),
                         .size = UIButtonSize::Round,
                         .color = UIColors::orange,
                         .iconOn = true,
                         .icon = icon});
    third.push_back({.name = "Transparent",
                     .size = UIButtonSize::Medium,
                     .vfx = UIVFX::gloss,
                     .text = "Transparent",
                     .transparent = true});
    rows.push_back({"Sizes3", third});

    for (int r = 0; r < 3; ++r)
    {
        std::vector<ButtonDef> colours;
        for (int c = 3 * r; c < 3 * r + 3; ++c)
            colours.push_back({.name = std::string("Color_") + colorNames[c],
                               .size = UIButtonSize::XSmall,
                               .color = static_cast<UIColors>(c),
                               .text = colorNames[c]});
        rows.push_back({"Colors" + std::to_string(r), colours});
    }
    return rows;
}

/// The page from top to foot: the button rows, then the icons, the texts, the skies and three bars.
Column GalleryColumn(const ButtonRows& rows)
{
    std::vector<float> heights;
    for (const auto& row : rows)
        heights.push_back(RowHeight(row.second));
    for (float h : {iconsHeight, textHeight, skyBlockHeight, barHeight, barHeight, barHeight})
        heights.push_back(h);
    return Column::Spread(-75.0f, -1262.0f, heights);
}

/// The edition's ten icons on plates of the icon colour.
void IconPlates(engine::Scene& scene, engine::SceneObject& canvasObj, float iconsY)
{
    for (int i = 0; i < 10; ++i)
    {
        engine::SceneObject& plate =
            Place(scene, "IconPlate" + std::to_string(i), canvasObj, {iconsHeight, iconsHeight},
                  {-297.0f + 66.0f * static_cast<float>(i), iconsY});
        plate.Add<engine::RoundedImage>().SetRadius(14);
        plate.Add<SetColor>(UIColors::blue).icon = {*plate.Get<engine::RoundedImage>()};
        engine::SceneObject& glyph = scene.Create("Icon", plate);
        glyph.Add<engine::RectTransform>().Stretch();
        auto& text = glyph.Add<engine::Text>();
        text.fontSize = 36;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        text.raycastTarget = false;
        glyph.Add<IconScript>(static_cast<UIIcon>(i)).uiShadow = UIShadow::None;
    }
}

/// Texts in the design font, with and without the shadow, on a plate light enough to show it. Returns
/// the shadowed one.
engine::Text& TextSamples(engine::Scene& scene, engine::SceneObject& canvasObj, float textY)
{
    engine::SceneObject& textPlate = Place(scene, "TextPlate", canvasObj, {700, textHeight}, {0, textY});
    textPlate.Add<engine::RoundedImage>().SetRadius(18);
    textPlate.Get<engine::RoundedImage>()->raycastTarget = false;
    textPlate.Add<SetColor>(UIColors::blue).front = {*textPlate.Get<engine::RoundedImage>()};
    engine::Text& shadowed = Label(scene, "TextShadow", canvasObj, {310, 60}, {-170, textY}, "With shadow",
                                   34, UIShadow::ShadowEnabled);
    Label(scene, "TextPlain", canvasObj, {310, 60}, {170, textY}, "Without shadow", 34);
    return shadowed;
}

/// A gradient of each sky preset, its name just under it; `blockY` is the centre of the whole block.
void SkySwatches(engine::Scene& scene, engine::SceneObject& canvasObj, float blockY)
{
    const float skyY = blockY + 0.5f * (skyBlockHeight - skyHeight);
    const float skyNameY = skyY - 0.5f * skyHeight - 14.0f;
    for (int s = 0; s < 7; ++s)
    {
        const float x = -300.0f + 100.0f * static_cast<float>(s);
        engine::SceneObject& swatch =
            Place(scene, std::string("Sky_") + skyNames[s], canvasObj, {88, skyHeight}, {x, skyY});
        swatch.Add<engine::RawImage>().raycastTarget = false;
        swatch.Add<UIGradient>(static_cast<UIGradient::SkyColor>(s));
        Label(scene, std::string("SkyName_") + skyNames[s], canvasObj, {96, 28}, {x, skyNameY}, skyNames[s],
              18);
    }
}

/// A bar of each shape, one row of the column each: a back and a fill, coloured from the palette.
std::vector<GalleryPreview::ShapedBar> ShapedBars(engine::Scene& scene, engine::SceneObject& canvasObj,
                                                  Column& column)
{
    std::vector<GalleryPreview::ShapedBar> bars;
    const std::array<std::pair<UIShapeDesign, const char*>, 3> shapes{{{UIShapeDesign::round, "round"},
                                                                       {UIShapeDesign::rounded, "rounded"},
                                                                       {UIShapeDesign::edge, "edge"}}};
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const float y = column.Next(barHeight);
        Label(scene, std::string("BarName_") + shapes[i].second, canvasObj, {140, barHeight}, {-270, y},
              shapes[i].second, 24);
        engine::SceneObject& bar =
            Place(scene, std::string("Bar_") + shapes[i].second, canvasObj, {460, barHeight}, {90, y});
        auto& back = bar.Add<engine::RoundedImage>();
        back.raycastTarget = false;
        auto& barDesign = bar.Add<BarDesign>();
        engine::SceneObject& fill = scene.Create("Fill", bar);
        auto& fillRect = fill.Add<engine::RectTransform>();
        fillRect.SetAnchors({0, 0}, {0.7f, 1});
        fillRect.sizeDelta = {0, 0};
        auto& front = fill.Add<engine::RoundedImage>();
        front.raycastTarget = false;
        auto& fillDesign = fill.Add<BarDesign>();
        auto& painter = bar.Add<SetColor>(static_cast<UIColors>(i * 2));
        painter.back = {back};
        painter.front = {front};
        bars.push_back({barDesign, shapes[i].first});
        bars.push_back({fillDesign, shapes[i].first});
    }
    return bars;
}

void BuildGallery(engine::Scene& scene)
{
    engine::SceneObject& canvasObj = GalleryCanvas(scene);
    const ButtonRows rows = GalleryButtons();
    Column column = GalleryColumn(rows);
    for (const auto& [name, defs] : rows)
        ButtonRow(scene, canvasObj, name, defs, column.Next(RowHeight(defs)));
    IconPlates(scene, canvasObj, column.Next(iconsHeight));
    engine::Text& shadowed = TextSamples(scene, canvasObj, column.Next(textHeight));
    SkySwatches(scene, canvasObj, column.Next(skyBlockHeight));
    std::vector<GalleryPreview::ShapedBar> bars = ShapedBars(scene, canvasObj, column);

    auto& step = scene.Create("GalleryPreview").Add<GalleryPreview>();
    step.bars = bars;
    step.shadowText = *shadowed.Object().Get<TextScript>();
}

} // namespace

void RegisterGallery(engine::Engine& engine)
{
    Resources::RegisterFonts();
    engine.scenes.Register(galleryScene, "Gallery", [](engine::Scene& scene) { BuildGallery(scene); });
}

} // namespace content
