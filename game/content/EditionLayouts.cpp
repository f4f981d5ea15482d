#include "game/content/EditionLayouts.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/content/RaceHudPrompts.h"
#include "game/content/ShellScenesUi.h"
#include "game/shell/GameTitleText.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LevelText.h"
#include "game/shell/PauseScript.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/StartCondition.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/VersionsText.h"
#include "game/ui/AnimationPopup.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/LevelBarDesign.h"
#include "game/ui/SetColor.h"

#include <functional>

namespace content::editions {

using engine::TextAnchor;
using glm::vec2;
using StandardAssets::ButtonDef;
using StandardAssets::UIButtonSize;
using StandardAssets::UIColors;
using StandardAssets::UIIcon;
using StandardAssets::Version;
using ui::Hsv;

namespace {

// The enum value is the row number in the tables. A value outside 0 to 3 lands on row 1, quimsel,
// so a table is not read past its end.
int Index(Version v)
{
    const int i = static_cast<int>(v);
    return i >= 0 && i <= 3 ? i : 1;
}

// Per edition, in the order tavrol, quimsel, ardune, pelsker.
template <class T> const T& Pick(Version v, const T (&table)[4])
{
    // The parameter is a reference to an array of exactly four, so a table declared with another
    // length does not compile. The result refers into the table, which must therefore outlive it;
    // the tables here are static or at namespace scope.
    return table[Index(v)];
}

engine::SceneObject& Group(engine::Scene& scene, const std::string& name, engine::SceneObject& parent)
{
    return ui::Fill(scene, name, parent);
}

} // namespace

const EditionStyle& StyleOf(Version edition)
{
    using Sky = StandardAssets::UIGradient::SkyColor;
    // Built on the first call and kept, so callers may hold the returned reference. The columns
    // are name, sky, button accent, band, ink and the end shade's fade. The fourth Hsv number is
    // the opacity and leaves the bands slightly translucent; code that uses a band colour as ink
    // sets it back to 1 with WithAlpha.
    static const EditionStyle styles[4] = {
        {"tavrol", Sky::orange, UIColors::orange, Hsv(355, 85, 55, 92), Hsv(40, 10, 100), Hsv(355, 60, 10)},
        {"quimsel", Sky::blue, UIColors::blue, Hsv(0, 0, 100, 88), Hsv(215, 80, 55), Hsv(215, 70, 15)},
        {"ardune", Sky::purple, UIColors::purple, Hsv(280, 55, 30, 90), Hsv(50, 20, 100), Hsv(280, 50, 12)},
        {"pelsker", Sky::space, UIColors::grey, Hsv(210, 15, 12, 85), Hsv(210, 10, 85), Hsv(0, 0, 0)},
    };
    return Pick(edition, styles);
}

// Loading screen ----------------------------------------------------------------------------------------

engine::SceneObject& BuildLoadingPicture(engine::Scene& scene, engine::SceneObject& parent, Version edition)
{
    const EditionStyle& style = StyleOf(edition);
    engine::SceneObject& root = Group(scene, style.name, parent);

    engine::SceneObject& sky = ui::Fill(scene, "Sky", root);
    // The RawImage has to be on the object before the gradient is given it below, because Get
    // looks it up there. It takes no taps, being only a backdrop.
    sky.Add<engine::RawImage>().raycastTarget = false;
    auto& gradient = sky.Add<StandardAssets::UIGradient>(style.sky);
    gradient.img = *sky.Get<engine::RawImage>();

    // There is no default branch: a value outside the four would still get a sky, in quimsel's
    // style by way of Index, but no title or decoration.
    switch (edition)
    {
    case Version::tavrol:
        // Speed lines from the left edge and a heavy title on a red band.
        for (int i = 0; i < 5; ++i)
        {
            // The remainder mixes the lengths: i from 0 to 4 gives 0, 3, 1, 4, 2 and so widths of
            // 260, 530, 350, 620 and 440. Adding half the width to -360 keeps each left end on the
            // screen's edge.
            const float w = 260.0f + 90.0f * static_cast<float>((i * 3) % 5);
            ui::Panel(scene, "Streak" + std::to_string(i), root, {-360.0f + w * 0.5f, 380.0f - 70.0f * i},
                      {w, 26.0f}, Hsv(40, 90, 100, 70), 0.0f);
        }
        // The band covers y -30 to 190 and the tagline's box -90 to -30, so the two meet exactly;
        // if one moves or grows, the other must follow.
        ui::Panel(scene, "Band", root, {0, 80}, {720, 220}, style.band, 0.0f);
        // A centre at x 10 with a width of 660 puts the left edge of the text at -320, 40 units in
        // from the screen's edge.
        ui::Label(scene, "Title", root, {-320 + 330, 80}, {660, 200}, "VELKORIS", 120, TextAnchor::MiddleLeft,
                  style.ink);
        // Under the band the sky turns pale yellow: the tagline takes the band's red.
        ui::Label(scene, "Tagline", root, {0, -60}, {660, 60}, "DRAW. DRIVE. WIN.", 40,
                  TextAnchor::MiddleCenter, style.band.WithAlpha(1.0f));
        break;
    case Version::quimsel:
        // A soft sun and clouds around a round title.
        ui::Panel(scene, "Sun", root, {210, 420}, {260, 260}, Hsv(50, 60, 100, 90), 1000.0f);
        ui::Panel(scene, "CloudA", root, {-170, 300}, {340, 120}, Hsv(0, 0, 100, 80), 1000.0f);
        ui::Panel(scene, "CloudB", root, {150, -320}, {300, 100}, Hsv(0, 0, 100, 70), 1000.0f);
        // The radius of 110 is half the pill's height, which makes both short sides full half
        // circles.
        ui::Panel(scene, "Pill", root, {0, 80}, {620, 220}, style.band, 110.0f);
        ui::Label(scene, "Title", root, {0, 80}, {600, 200}, "VELKORIS", 104, TextAnchor::MiddleCenter,
                  style.ink);
        break;
    case Version::ardune:
        // A tall framed card in the lower half.
        ui::Panel(scene, "CardFrame", root, {0, -120}, {560, 640}, Hsv(50, 60, 100, 90), 52.0f);
        // The card is 12 units smaller than the frame on each side and its radius is smaller by
        // the same 12, so the visible border keeps its width round the corners.
        ui::Panel(scene, "Card", root, {0, -120}, {536, 616}, style.band, 40.0f);
        ui::Label(scene, "Title", root, {0, 40}, {520, 140}, "VELKORIS", 92, TextAnchor::MiddleCenter,
                  style.ink);
        ui::Label(scene, "Tagline", root, {0, -80}, {520, 60}, "RACE YOUR OWN ROAD", 34,
                  TextAnchor::MiddleCenter, style.ink);
        break;
    case Version::pelsker:
        // Quiet: a thin rule and a small title high up.
        ui::Panel(scene, "Rule", root, {0, 440}, {420, 4}, style.ink, 2.0f);
        // The title's box spans y 455 to 545 and so stays clear of the rule at 440.
        ui::Label(scene, "Title", root, {0, 500}, {600, 90}, "VELKORIS", 64, TextAnchor::MiddleCenter,
                  style.ink);
        ui::Panel(scene, "Dot", root, {0, 0}, {18, 18}, style.ink, 9.0f);
        break;
    }
    return root;
}

// Menu --------------------------------------------------------------------------------------------------

namespace {
// One edition's menu geometry, with positions as centres and sizes as full widths and heights. The
// rows of menuLayouts fill it by position, so the field order matters: two vec2 fields swapped
// would still compile and put the parts in the wrong place.
struct MenuLayout
{
    vec2 bandPos, bandSize;
    float bandRadius;
    vec2 titlePos, titleSize;
    int titleFont;
    TextAnchor titleAlign;
    vec2 promptPos;
    int promptFont;
    vec2 settingsPos;
    UIButtonSize settingsSize;
    vec2 versionPos;
    TextAnchor versionAlign;
};

// The rows must stay in the order that Index counts. pelsker's band is its thin rule, 6 units high
// with a radius of 3, so the ordinary Band panel draws it and BuildMenuVariant needs no separate
// case for its shape.
const MenuLayout menuLayouts[4] = {
    // tavrol: a hard red band across the upper screen, title flush left, the prompt on a plate.
    {{0, 470},
     {720, 180},
     0.0f,
     {10, 470},
     {660, 160},
     92,
     TextAnchor::MiddleLeft,
     {0, -430},
     52,
     {290, 470},
     UIButtonSize::Round,
     {0, -600},
     TextAnchor::MiddleCenter},
    // quimsel: a white pill in the sky, the prompt floating in the middle, settings in the corner above.
    {{0, 360},
     {620, 220},
     110.0f,
     {0, 360},
     {600, 200},
     96,
     TextAnchor::MiddleCenter,
     {0, -300},
     60,
     {-280, 580},
     UIButtonSize::Round,
     {150, -600},
     TextAnchor::MiddleRight},
    // ardune: a card in the lower third holding title and prompt.
    {{0, -400},
     {640, 340},
     44.0f,
     {0, -330},
     {600, 130},
     80,
     TextAnchor::MiddleCenter,
     {0, -480},
     44,
     {280, 590},
     UIButtonSize::Round,
     {-150, -610},
     TextAnchor::MiddleLeft},
    // pelsker: a thin rule under a small title, the prompt at the very bottom.
    {{0, 520},
     {560, 6},
     3.0f,
     {0, 565},
     {560, 80},
     54,
     TextAnchor::MiddleCenter,
     {0, -560},
     40,
     {-260, -580},
     UIButtonSize::SmallIcon,
     {0, 490},
     TextAnchor::MiddleCenter},
};
} // namespace

// Adds the same parts for each edition (band, title, prompt, settings button, version) and lets
// the table row place them. The edition itself is tested only for two ink colours, so a change of
// layout belongs in the table.
engine::SceneObject& BuildMenuVariant(engine::Scene& scene, engine::SceneObject& parent, Version edition,
                                      StandardAssets::StaticObjects& screens)
{
    const EditionStyle& style = StyleOf(edition);
    const MenuLayout& l = Pick(edition, menuLayouts);
    engine::SceneObject& root = Group(scene, style.name, parent);

    ui::Panel(scene, "Band", root, l.bandPos, l.bandSize, style.band, l.bandRadius);
    // pelsker's title and version stand on the bare, light 3D sky: they take the dark of the rule under
    // the title, where the light ink would vanish.
    const engine::Color titleInk = edition == Version::pelsker ? style.band.WithAlpha(1.0f) : style.ink;
    // Title, prompt and version start as empty labels; their wording is left to the components
    // attached below.
    engine::Text& title =
        ui::Label(scene, "Title", root, l.titlePos, l.titleSize, "", l.titleFont, l.titleAlign, titleInk);
    title.Object().Add<StandardAssets::GameTitleText>();

    // The start prompt: a plate (shown by tavrol only) under the text.
    engine::SceneObject& prompt = ui::Rect(scene, "StartCondition", &root, l.promptPos, {560, 120});
    auto& condition = prompt.Add<StandardAssets::StartCondition>();
    // The plate is built for each edition and handed over with the text, so StartCondition has
    // both even where the plate is not shown.
    condition.image = ui::Panel(scene, "Plate", prompt, {0, 0}, {520, 110}, style.band, 0.0f);
    // quimsel's ink is a deep blue that suits its white pill. The pill ends at y 250 while the
    // prompt stands at -300 on the blue sky, so the prompt takes white.
    const engine::Color promptColor = edition == Version::quimsel ? engine::Color::White() : style.ink;
    condition.text = ui::Label(scene, "Text", prompt, {0, 0}, {540, 110}, "", l.promptFont,
                               TextAnchor::MiddleCenter, promptColor);
    prompt.Add<StandardAssets::AnimationPopup>();

    // The callback outlives this call, so it keeps a Ref by value instead of the screens
    // reference. Get() is asked at each click, and a null result makes the click do nothing.
    engine::Ref<StandardAssets::StaticObjects> to(screens);
    ButtonDef settings;
    settings.name = "SettingsButton";
    settings.size = l.settingsSize;
    settings.color = style.accent;
    settings.iconOn = true;
    settings.icon = UIIcon::Settings;
    settings.position = l.settingsPos;
    ui::Button(scene, root, settings, [to] {
        if (StandardAssets::StaticObjects* s = to.Get())
            s->OpenSettings();
    });

    engine::Text& version =
        ui::Label(scene, "Version", root, l.versionPos, {400, 40}, "", 22, l.versionAlign, titleInk);
    version.Object().Add<StandardAssets::VersionsText>();
    return root;
}

// Settings ----------------------------------------------------------------------------------------------

namespace {
struct OptionRow
{
    const char* caption;
    int option; // SettingsScript::Option
    UIIcon icon;
};
const OptionRow optionRows[3] = {
    {"SOUND", 0, UIIcon::Sound},
    {"HAPTIC", 1, UIIcon::Haptic},
    {"PRIVACY POLICY", 2, UIIcon::Lock},
};

/// What an edition's settings builder lays out its panel with: the root, the record of the switches it
/// fills in, and the buttons' actions.
struct SettingsPanel
{
    engine::Scene& scene;
    engine::SceneObject& root;
    const EditionStyle& style;
    StandardAssets::SettingsScript::Version& record;
    std::function<std::function<void()>(int)> option; // the click of option `index`
    std::function<void()> back;                       // the way back to the menu
    ButtonDef Def() const
    {
        ButtonDef def;
        def.color = style.accent;
        return def;
    }
};

// A square slab with captions on the left and ON/OFF switches on the right.
void TavrolSettings(const SettingsPanel& p)
{
    ButtonDef def = p.Def();
    ui::Panel(p.scene, "Slab", p.root, {0, 0}, {680, 780}, p.style.band, 0.0f);
    ui::Label(p.scene, "Title", p.root, {0, 300}, {640, 100}, "SETTINGS", 72, TextAnchor::MiddleLeft,
              p.style.ink);
    for (int i = 0; i < 2; ++i)
    {
        const float y = 150.0f - 140.0f * static_cast<float>(i);
        ui::Label(p.scene, std::string(optionRows[i].caption) + "Caption", p.root, {-150, y}, {320, 80},
                  optionRows[i].caption, 48, TextAnchor::MiddleLeft, p.style.ink);
        def.name = std::string(optionRows[i].caption) + "Button";
        def.size = UIButtonSize::Small;
        def.iconOn = false;
        def.text = "ON";
        def.position = {190, y};
        StandardAssets::ButtonScript& b = ui::Button(p.scene, p.root, def, p.option(optionRows[i].option));
        (i == 0 ? p.record.soundButton : p.record.hapticButton) = b;
    }
    def.name = "PrivacyButton";
    def.size = UIButtonSize::Large;
    def.text = "PRIVACY POLICY";
    def.position = {0, -140};
    ui::Button(p.scene, p.root, def, p.option(2));
    def.name = "BackButton";
    def.size = UIButtonSize::Medium;
    def.color = UIColors::dark;
    def.iconOn = true;
    def.icon = UIIcon::Back;
    def.text = "BACK";
    def.position = {0, -290};
    ui::Button(p.scene, p.root, def, p.back);
}

// A round white card: two round icon switches side by side, a close cross in the corner.
void QuimselSettings(const SettingsPanel& p)
{
    ButtonDef def = p.Def();
    ui::Panel(p.scene, "Card", p.root, {0, 0}, {600, 700}, p.style.band, 60.0f);
    ui::Label(p.scene, "Title", p.root, {0, 260}, {520, 90}, "SETTINGS", 64, TextAnchor::MiddleCenter,
              p.style.ink);
    for (int i = 0; i < 2; ++i)
    {
        const float x = i == 0 ? -120.0f : 120.0f;
        def.name = std::string(optionRows[i].caption) + "Button";
        def.size = UIButtonSize::Round;
        def.iconOn = true;
        def.icon = optionRows[i].icon;
        def.text = "";
        def.position = {x, 90};
        StandardAssets::ButtonScript& b = ui::Button(p.scene, p.root, def, p.option(optionRows[i].option));
        (i == 0 ? p.record.soundButton : p.record.hapticButton) = b;
        ui::Label(p.scene, std::string(optionRows[i].caption) + "Caption", p.root, {x, -10}, {220, 50},
                  optionRows[i].caption, 32, TextAnchor::MiddleCenter, p.style.ink);
    }
    def.name = "PrivacyButton";
    def.size = UIButtonSize::Medium;
    def.iconOn = false;
    def.text = "PRIVACY";
    def.position = {0, -170};
    ui::Button(p.scene, p.root, def, p.option(2));
    def.name = "BackButton";
    def.size = UIButtonSize::Round;
    def.color = UIColors::red;
    def.iconOn = true;
    def.icon = UIIcon::x;
    def.text = "";
    def.position = {250, 300};
    ui::Button(p.scene, p.root, def, p.back);
}

// A card at the bottom with the three options in a row under their captions.
void ArduneSettings(const SettingsPanel& p)
{
    ButtonDef def = p.Def();
    ui::Panel(p.scene, "Card", p.root, {0, -330}, {660, 560}, p.style.band, 40.0f);
    ui::Label(p.scene, "Title", p.root, {0, -110}, {600, 90}, "SETTINGS", 60, TextAnchor::MiddleCenter,
              p.style.ink);
    for (int i = 0; i < 3; ++i)
    {
        const float x = -210.0f + 210.0f * static_cast<float>(i);
        def.name = std::string(optionRows[i].caption) + "Button";
        def.size = UIButtonSize::Round;
        def.iconOn = true;
        def.icon = optionRows[i].icon;
        def.text = "";
        def.position = {x, -280};
        StandardAssets::ButtonScript& b = ui::Button(p.scene, p.root, def, p.option(optionRows[i].option));
        if (i == 0)
            p.record.soundButton = b;
        else if (i == 1)
            p.record.hapticButton = b;
        ui::Label(p.scene, std::string(optionRows[i].caption) + "Caption", p.root, {x, -370}, {200, 50},
                  i == 2 ? "PRIVACY" : optionRows[i].caption, 26, TextAnchor::MiddleCenter, p.style.ink);
    }
    def.name = "BackButton";
    def.size = UIButtonSize::Medium;
    def.color = UIColors::gold;
    def.iconOn = true;
    def.icon = UIIcon::Back;
    def.text = "BACK";
    def.position = {0, -510};
    ui::Button(p.scene, p.root, def, p.back);
}

// A plain list down the screen: captions left, small switches right, hairlines between the rows,
// and the way back at the foot, on the spot where the menu's settings button was.
void PelskerSettings(const SettingsPanel& p)
{
    ButtonDef def = p.Def();
    ui::Label(p.scene, "Title", p.root, {-40, 470}, {560, 80}, "SETTINGS", 48, TextAnchor::MiddleLeft,
              p.style.ink);
    ui::Panel(p.scene, "Rule", p.root, {0, 420}, {600, 3}, p.style.ink, 1.5f);
    constexpr float firstRow = 280.0f;
    constexpr float rowPitch = 170.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float y = firstRow - rowPitch * static_cast<float>(i);
        if (i > 0)
            ui::Panel(p.scene, "Hairline" + std::to_string(i), p.root, {0, y + 0.5f * rowPitch}, {600, 2},
                      p.style.ink.WithAlpha(0.3f), 1.0f);
        ui::Label(p.scene, std::string(optionRows[i].caption) + "Caption", p.root, {-110, y}, {380, 70},
                  optionRows[i].caption, 34, TextAnchor::MiddleLeft, p.style.ink);
        def.name = std::string(optionRows[i].caption) + "Button";
        def.size = UIButtonSize::SmallIcon;
        def.iconOn = true;
        def.icon = optionRows[i].icon;
        def.text = "";
        def.position = {230, y};
        StandardAssets::ButtonScript& b = ui::Button(p.scene, p.root, def, p.option(optionRows[i].option));
        if (i == 0)
            p.record.soundButton = b;
        else if (i == 1)
            p.record.hapticButton = b;
    }
    ui::Panel(p.scene, "FootRule", p.root, {0, -500}, {600, 3}, p.style.ink, 1.5f);
    def.name = "BackButton";
    def.size = UIButtonSize::SmallIcon;
    def.color = UIColors::dark;
    def.icon = UIIcon::Back;
    def.position = {-260, -580};
    ui::Button(p.scene, p.root, def, p.back);
    ui::Label(p.scene, "BackCaption", p.root, {10, -580}, {300, 70}, "BACK", 34, TextAnchor::MiddleLeft,
              p.style.ink);
}
} // namespace

StandardAssets::SettingsScript::Version BuildSettingsPanel(engine::Scene& scene, engine::SceneObject& parent,
                                                           Version edition,
                                                           StandardAssets::SettingsScript& settings,
                                                           StandardAssets::StaticObjects& screens)
{
    const EditionStyle& style = StyleOf(edition);
    StandardAssets::SettingsScript::Version record;
    engine::SceneObject& root = Group(scene, style.name, parent);
    record.settings = root;

    engine::Ref<StandardAssets::SettingsScript> target(settings);
    engine::Ref<StandardAssets::StaticObjects> to(screens);
    auto option = [target](int index) -> std::function<void()> {
        return [target, index] {
            if (StandardAssets::SettingsScript* s = target.Get())
                s->ChangeOption(index);
        };
    };
    auto back = [to] {
        if (StandardAssets::StaticObjects* s = to.Get())
            s->OpenMenu();
    };
    const SettingsPanel panel{scene, root, style, record, option, back};
    switch (edition)
    {
    case Version::tavrol:
        TavrolSettings(panel);
        break;
    case Version::quimsel:
        QuimselSettings(panel);
        break;
    case Version::ardune:
        ArduneSettings(panel);
        break;
    case Version::pelsker:
        PelskerSettings(panel);
        break;
    }
    return record;
}

// Level caption -----------------------------------------------------------------------------------------

namespace {
// Placement of one edition's level caption and fill bar. A plateSize of zero means no plate, and
// the plate's position and radius are then unused.
struct LevelLayout
{
    vec2 platePos, plateSize;
    float plateRadius;
    vec2 captionPos, captionSize;
    int captionFont;
    TextAnchor captionAlign;
    vec2 barPos, barSize;
};
// tavrol's plate spans y 590 to 640 with the bar below it at 568 to 582. pelsker turns this round:
// the bar runs along the top at 632 to 640 and the caption lies under it at 580 to 630.
const LevelLayout levelLayouts[4] = {
    {{0, 615}, {720, 50}, 0.0f, {0, 615}, {680, 50}, 36, TextAnchor::MiddleLeft, {0, 575}, {720, 14}},
    {{0, 575}, {300, 80}, 40.0f, {0, 575}, {280, 80}, 44, TextAnchor::MiddleCenter, {0, 515}, {420, 26}},
    {{-230, 590},
     {220, 80},
     24.0f,
     {-230, 590},
     {200, 80},
     38,
     TextAnchor::MiddleCenter,
     {110, 590},
     {300, 26}},
    {{250, 605}, {0, 0}, 0.0f, {250, 605}, {200, 50}, 30, TextAnchor::MiddleRight, {0, 636}, {720, 8}},
};
} // namespace

engine::SceneObject& BuildLevelVariant(engine::Scene& scene, engine::SceneObject& parent, Version edition)
{
    const EditionStyle& style = StyleOf(edition);
    const LevelLayout& l = Pick(edition, levelLayouts);
    engine::SceneObject& root = Group(scene, style.name, parent);

    if (l.plateSize.x > 0.0f)
    {
        // ardune's caption is written in its own dark band colour and would vanish on a plate of
        // that colour, so the plate takes the light gold of the loading card's frame.
        const engine::Color plate = edition == Version::ardune ? Hsv(50, 60, 100, 95) : style.band;
        ui::Panel(scene, "Plate", root, l.platePos, l.plateSize, plate, l.plateRadius);
    }
    // ardune's caption sits on a light plate, pelsker's on the bare light sky: both take a dark ink.
    const engine::Color ink =
        edition == Version::ardune || edition == Version::pelsker ? style.band.WithAlpha(1.0f) : style.ink;
    engine::Text& caption = ui::Label(scene, "LevelText", root, l.captionPos, l.captionSize, "",
                                      l.captionFont, l.captionAlign, ink);
    caption.Object().Add<StandardAssets::LevelText>();

    // The level fill bar: hidden until something reports progress.
    engine::RoundedImage& track =
        ui::Panel(scene, "LevelFillBar", root, l.barPos, l.barSize, Hsv(0, 0, 0, 35), l.barSize.y * 0.5f);
    // The fill is a child of the track, so it takes the track's size and disappears with it when
    // the track is hidden.
    engine::SceneObject& fillObj = ui::Fill(scene, "Fill", track.Object());
    auto& fill = fillObj.Add<engine::Image>();
    // A filled image shows only the share given by fillAmount, here growing from the left: 0 draws
    // nothing and 0.5 half the bar's width.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillOrigin = engine::Image::OriginHorizontal::Left;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    fill.color = style.ink;
    track.Object().Add<StandardAssets::LevelFillBar>().image = fill;
    return root;
}

// Game screen and end panels ----------------------------------------------------------------------------

namespace {
struct EndLayout
{
    vec2 cardPos, cardSize;
    float cardRadius;
    vec2 barPos;
    vec2 buttonPos;
    UIButtonSize buttonSize;
    vec2 reasonPos; // the lose panel's reason
};
const EndLayout endLayouts[4] = {
    {{0, 0}, {720, 440}, 0.0f, {0, 110}, {0, -110}, UIButtonSize::Large, {0, -5}},
    {{0, 40}, {560, 520}, 60.0f, {0, 170}, {0, -120}, UIButtonSize::Large, {0, 25}},
    {{0, -300}, {640, 420}, 40.0f, {0, -190}, {0, -380}, UIButtonSize::Medium, {0, -462}},
    {{0, 0}, {0, 0}, 0.0f, {0, 200}, {0, -80}, UIButtonSize::Medium, {0, 60}},
};

// The end-of-level bar in its three designs; the kit shows the configured one.
void BuildEndBar(engine::Scene& scene, engine::SceneObject& parent, vec2 position,
                 StandardAssets::EndOutcome outcome, engine::Color ink)
{
    // The three designs share this rectangle, each in a group that fills it, and the script is
    // given each group and its caption. Captions go into endBarText in the order round, bar,
    // without; a new design has to hand over both its group and its text.
    engine::SceneObject& bar = ui::Rect(scene, "EndBar", &parent, position, {720, 260});
    auto& design = bar.Add<StandardAssets::LevelBarDesign>();
    design.endOutcome = outcome;

    engine::SceneObject& round = ui::Fill(scene, "Round", bar);
    engine::RoundedImage& badge =
        ui::PalettePanel(scene, "Badge", round, {0, 0}, {250, 250}, UIColors::blue, 2, false);
    // Half of 250 makes the badge a circle. The text box of 190 by 150 has a diagonal of about
    // 242, so even its corners stay inside.
    badge.SetRadius(125.0f);
    // The badge is small and the caption long ("LEVEL COMPLETED" in a wide font): it wraps at words and
    // shrinks until its longest word fits.
    engine::Text& badgeText =
        ui::Label(scene, "Text", round, {0, 0}, {190, 150}, "", 40, TextAnchor::MiddleCenter);
    badgeText.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    badgeText.resizeTextForBestFit = true;
    badgeText.resizeTextMinSize = 20;
    badgeText.resizeTextMaxSize = 40;
    design.endBarText.push_back(badgeText);
    design.round = round;

    engine::SceneObject& band = ui::Fill(scene, "Bar", bar);
    ui::PalettePanel(scene, "Band", band, {0, 0}, {720, 120}, UIColors::blue, 2, false);
    design.endBarText.push_back(ui::Label(scene, "Text", band, {0, 0}, {680, 110}, "", 56));
    design.bar = band;

    engine::SceneObject& without = ui::Fill(scene, "Without", bar);
    // No backing of its own: the caption stands on the edition's card, so it takes the card's ink and
    // shrinks to stay inside the narrowest card (quimsel's, 560 wide).
    engine::Text& plain =
        ui::Label(scene, "Text", without, {0, 0}, {520, 120}, "", 64, TextAnchor::MiddleCenter, ink);
    plain.resizeTextForBestFit = true;
    plain.resizeTextMinSize = 32;
    plain.resizeTextMaxSize = 64;
    design.endBarText.push_back(plain);
    design.without = without;
}

engine::SceneObject& BuildEndPanel(engine::Scene& scene, engine::SceneObject& parent, Version edition,
                                   bool win, engine::Ref<StandardAssets::GameScript> game)
{
    const EditionStyle& style = StyleOf(edition);
    const EndLayout& l = Pick(edition, endLayouts);
    engine::SceneObject& panel = ui::Fill(scene, win ? "WinPanel" : "LosePanel", parent);

    // Covers the whole screen, so a tap after the level's end cannot start the next one before the reload.
    engine::SceneObject& shade = ui::Fill(scene, "Shade", panel);
    auto& shadeImg = shade.Add<engine::Image>();
    shadeImg.color = style.fade.WithAlpha(win ? 0.45f : 0.6f);
    shadeImg.raycastTarget = true;

    // The shade stands at once; only the content pops in.
    engine::SceneObject& content = ui::Fill(scene, "Content", panel);
    if (l.cardSize.x > 0.0f)
        ui::Panel(scene, "Card", content, l.cardPos, l.cardSize, style.band, l.cardRadius);
    const auto outcome = win ? StandardAssets::EndOutcome::Win : StandardAssets::EndOutcome::Lose;
    BuildEndBar(scene, content, l.barPos, outcome, style.ink);
    if (!win)
    {
        // Why the level was lost, in the middle of the panel between the caption and the way on.
        engine::Text& reason = ui::Label(scene, "Reason", content, l.reasonPos, {520, 70}, "", 44,
                                         TextAnchor::MiddleCenter, style.ink);
        reason.resizeTextForBestFit = true;
        reason.resizeTextMinSize = 28;
        reason.resizeTextMaxSize = 44;
        reason.Object().Add<hud::LoseReason>().text = reason;
    }

    ButtonDef def;
    def.name = win ? "NextButton" : "RetryButton";
    def.size = l.buttonSize;
    def.color = win ? UIColors::green : (edition == Version::pelsker ? UIColors::grey : UIColors::red);
    def.vfx = win && edition != Version::pelsker ? StandardAssets::UIVFX::gloss : StandardAssets::UIVFX::none;
    def.iconOn = !win;
    def.icon = UIIcon::Restart;
    def.text = win ? "NEXT" : "RETRY";
    def.position = l.buttonPos;
    ui::Button(scene, content, def, [game] {
        if (StandardAssets::GameScript* g = game.Get())
            g->Option();
    });
    content.Add<StandardAssets::AnimationPopup>();
    panel.SetActive(false);
    return panel;
}
} // namespace

// Returns the record for GameScript: the edition's empty part and its two end panels, whose
// buttons are both tied to the same script.
StandardAssets::GameScript::Version BuildGamePanels(engine::Scene& scene, engine::SceneObject& parent,
                                                    Version edition, StandardAssets::GameScript& game)
{
    const EditionStyle& style = StyleOf(edition);
    StandardAssets::GameScript::Version record;

    // The edition's part of the game screen stays empty: the race builds its interface (bars, countdown,
    // places and the tutorial words) in the edition's look over the whole canvas.
    engine::SceneObject& part = Group(scene, style.name, parent);
    record.version = part;

    engine::Ref<StandardAssets::GameScript> target(game);
    // The end panels get a group of their own beside part, so switching part on or off leaves them
    // as they are.
    engine::SceneObject& panels = Group(scene, std::string(style.name) + "Panels", parent);
    record.winPanel = BuildEndPanel(scene, panels, edition, true, target);
    record.losePanel = BuildEndPanel(scene, panels, edition, false, target);
    return record;
}

// Pause panel -------------------------------------------------------------------------------------------

namespace {
struct PauseLayout
{
    vec2 cardPos, cardSize; // x 0: no card, the panel stands on the shade
    float cardRadius;
    float frame;            // a rim around the card, 0 for none
    vec2 titlePos;
    int titleFont;
    float firstButton, buttonPitch; // y of the first button and the step down to the next
    UIButtonSize buttonSize;
};
const PauseLayout pauseLayouts[4] = {
    // tavrol: the hard red slab across the screen, title flush with the buttons.
    {{0, 0}, {720, 700}, 0.0f, 0.0f, {0, 230}, 96, 70.0f, 140.0f, UIButtonSize::Large},
    // quimsel: the round white card of the settings.
    {{0, 20}, {560, 700}, 60.0f, 0.0f, {0, 250}, 80, 90.0f, 140.0f, UIButtonSize::Large},
    // ardune: the framed card in the lower half, like its end panels.
    {{0, -250}, {640, 640}, 40.0f, 8.0f, {0, -10}, 72, -140.0f, 125.0f, UIButtonSize::Medium},
    // pelsker: a quiet dark card, square-cornered, with a plain column of buttons: over the bare shade the
    // race's own words (a frozen "OH NO!") would stand beside the title.
    {{0, 20}, {560, 620}, 8.0f, 0.0f, {0, 230}, 56, 80.0f, 130.0f, UIButtonSize::Medium},
};
} // namespace

engine::SceneObject& BuildPausePanel(engine::Scene& scene, engine::SceneObject& parent, Version edition,
                                     StandardAssets::PauseScript& pause)
{
    const EditionStyle& style = StyleOf(edition);
    const PauseLayout& l = Pick(edition, pauseLayouts);
    engine::SceneObject& panel = Group(scene, style.name, parent);

    // Covers the whole screen: no press reaches the level or the menu's tap behind it.
    auto& shade = ui::Fill(scene, "Shade", panel).Add<engine::Image>();
    shade.color = style.fade.WithAlpha(edition == Version::pelsker ? 0.8f : 0.6f);
    shade.raycastTarget = true;

    engine::SceneObject& content = ui::Fill(scene, "Content", panel);
    if (l.cardSize.x > 0.0f)
    {
        if (l.frame > 0.0f)
            ui::Panel(scene, "CardFrame", content, l.cardPos, l.cardSize + vec2(2.0f * l.frame),
                      Hsv(50, 60, 100, 90), l.cardRadius + l.frame);
        ui::Panel(scene, "Card", content, l.cardPos, l.cardSize, style.band, l.cardRadius);
    }
    ui::Label(scene, "Title", content, l.titlePos, {600, 120}, "PAUSED", l.titleFont, TextAnchor::MiddleCenter,
              style.ink);

    engine::Ref<StandardAssets::PauseScript> target(pause);
    struct Choice
    {
        const char* name;
        const char* text;
        UIColors color;
        bool iconOn;
        UIIcon icon;
        void (StandardAssets::PauseScript::*action)();
    };
    const UIColors plain = edition == Version::pelsker ? UIColors::grey : UIColors::dark;
    const Choice choices[3] = {
        {"ResumeButton", "RESUME", UIColors::green, false, UIIcon::Back, &StandardAssets::PauseScript::Resume},
        {"RestartButton", "RESTART", style.accent, true, UIIcon::Restart, &StandardAssets::PauseScript::Restart},
        {"MenuButton", "MENU", plain, true, UIIcon::Back, &StandardAssets::PauseScript::Menu},
    };
    for (int i = 0; i < 3; ++i)
    {
        const Choice& c = choices[i];
        ButtonDef def;
        def.name = c.name;
        def.size = l.buttonSize;
        def.color = c.color;
        def.iconOn = c.iconOn;
        def.icon = c.icon;
        def.text = c.text;
        def.position = {0, l.firstButton - l.buttonPitch * static_cast<float>(i)};
        const auto action = c.action;
        ui::Button(scene, content, def, [target, action] {
            if (StandardAssets::PauseScript* p = target.Get())
                (p->*action)();
        });
    }
    content.Add<StandardAssets::AnimationPopup>();
    panel.SetActive(false);
    return panel;
}

// Stage points ------------------------------------------------------------------------------------------

engine::Template StagePointTemplate(Version edition)
{
    // Look of one edition's stage point: on and off colour the two inner squares, and rim colours
    // the larger one behind them.
    struct PointLook
    {
        float size;
        engine::Color on, off, rim;
    };
    static const PointLook looks[4] = {
        {54, Hsv(35, 95, 100), Hsv(355, 40, 30), Hsv(0, 0, 100)},
        {46, Hsv(205, 75, 95), Hsv(0, 0, 100, 70), Hsv(215, 80, 55)},
        {50, Hsv(50, 70, 100), Hsv(280, 30, 35), Hsv(280, 55, 30)},
        {30, Hsv(0, 0, 95), Hsv(210, 10, 35), Hsv(210, 15, 12)},
    };
    // Copied out of the table and then into the lambda, so the template carries its own values and
    // can be run again after this function has returned.
    const PointLook look = Pick(edition, looks);
    return [look](engine::Scene& scene) -> engine::SceneObject& {
        // The root is made without a parent, which leaves placing it to the caller. The rim, the
        // script and the popup all go on its child.
        engine::SceneObject& root = ui::Rect(scene, "StagePoint", nullptr, {0, 0}, {look.size, look.size});
        engine::SceneObject& point = ui::Rect(scene, "Point", &root, {0, 0}, {look.size, look.size});
        auto& rim = point.Add<engine::RoundedImage>();
        rim.color = look.rim;
        rim.raycastTarget = false;
        // Leaves 5 units of rim on each side: tavrol's 54 gives an inner square of 44, pelsker's
        // 30 one of 20.
        const float inner = look.size - 10.0f;
        auto& script = point.Add<StandardAssets::StagePointScript>();
        engine::RoundedImage& on = ui::Panel(scene, "On", point, {0, 0}, {inner, inner}, look.on, 0.0f);
        engine::RoundedImage& off = ui::Panel(scene, "Off", point, {0, 0}, {inner, inner}, look.off, 0.0f);
        // Both squares exist from the start and only this one is inactive, so a new point begins
        // in its off state and changing state needs no new objects.
        on.Object().SetActive(false);
        script.stageON = on.Object();
        script.stageOFF = off.Object();
        point.Add<StandardAssets::AnimationPopup>();
        return root;
    };
}

} // namespace content::editions
