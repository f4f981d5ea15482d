/*
 * Runs the kit's styling components in a headless scene and checks the colours, corner radii,
 * fonts, shadows, glyphs and visible variants they produce. The components read the static
 * Config::DesignSettings, so a test sets those first, then builds an object with the component and
 * runs a frame before it looks at the result. Changing a setting after that frame is not covered
 * here. Palettes, fonts and icon sets come from the Resources object the fixture creates, and two
 * tests destroy it to check what happens without it. Images start in a sentinel colour, which
 * shows whether something painted them.
 */
#include "KitFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/ui/BarDesign.h"
#include "game/ui/IconScript.h"
#include "game/ui/LevelBarDesign.h"
#include "game/ui/LevelBarScript.h"
#include "game/ui/SetColor.h"
#include "game/ui/TextScript.h"
#include "game/ui/TransparentImageColor.h"

using namespace StandardAssets;

namespace {

using kittest::ExpectColor;

} // namespace

class Styling : public kittest::KitFixture
{
protected:
    // Creates an image in the sentinel colour. An expectation of the sentinel later on means that
    // nothing has painted the image since.
    engine::Image& Img(const char* name, engine::SceneObject* parent = nullptr)
    {
        engine::Image& img = Make(name, parent).Add<engine::Image>();
        img.color = sentinel;
        return img;
    }
    const engine::Color sentinel{0.123f, 0.456f, 0.789f, 0.5f};
};

TEST_F(Styling, SetColorPaintsEachGroupWithItsIndexAndSkipsMissingOnes)
{
    engine::Image& bg = Img("bg");
    engine::Image& back = Img("back");
    engine::Image& front = Img("front");
    engine::Image& icon = Img("icon");
    // The frame after Destroy lets the removal take effect, so by the time the painter is built
    // this reference has no image behind it.
    engine::Ref<engine::Image> gone = Img("gone"); // a reference that outlives its image
    engine::Image& untouched = Img("untouched");
    engine::Destroy(gone->Object());
    Frames(1);
    // Built in one block, so the arrays are filled when it is created.
    Scene().BeginBuild();
    SetColor& painter = Make("Painter").Add<SetColor>(UIColors::gold);
    // The dead reference shares a group with a live image: it must be stepped over without a
    // crash, and bg must still be painted.
    painter.background = {bg, gone};
    painter.back = {back};
    painter.front = {front};
    painter.icon = {icon};
    // The painter does its first painting as the block ends; no frame is run between here and the
    // colour checks.
    Scene().EndBuild();
    // The palette index is fixed by group: 0 background, 1 back, 2 front, 3 icon.
    const Resources::Palette palette = Resources::GetColors(UIColors::gold);
    ExpectColor(bg.color, palette[0]);
    ExpectColor(back.color, palette[1]);
    ExpectColor(front.color, palette[2]);
    ExpectColor(icon.color, palette[3]);
    ExpectColor(untouched.color, sentinel);
    // Compares addresses: the painter points at the shared colour table and does not hold a table
    // of its own.
    EXPECT_EQ(painter.colors, &Resources::colors);

    painter.SetColors(UIColors::red); // paints red, remembers gold
    ExpectColor(front.color, Resources::GetColors(UIColors::red)[2]);
    // The argument is used for that one painting and is not stored, which is why the call without
    // an argument below goes back to gold.
    EXPECT_EQ(painter.color, UIColors::gold);
    painter.SetColors();
    ExpectColor(front.color, Resources::GetColors(UIColors::gold)[2]);
}

TEST_F(Styling, BarCornersAreAFractionOfItsHeight)
{
    // For a height of 60 the radii are 60 / 2 = 30, 60 / 4 = 15 and 60 / 8 = 7.5. The width of 400
    // plays no part.
    const std::pair<UIShapeDesign, float> cases[] = {
        {UIShapeDesign::round, 30}, {UIShapeDesign::rounded, 15}, {UIShapeDesign::edge, 7.5f}};
    for (const auto& [shape, radius] : cases)
    {
        SCOPED_TRACE(static_cast<int>(shape));
        Config::DesignSettings::uiShapeDesign = shape;
        engine::SceneObject& obj = Make("Bar");
        obj.Add<engine::RectTransform>().sizeDelta = {400, 60};
        auto& rounded = obj.Add<engine::RoundedImage>();
        obj.Add<BarDesign>();
        Frames(1);
        EXPECT_EQ(rounded.radii, glm::vec4(radius));
    }
    // A value outside the enum's three shapes matches no case, so BarDesign must leave the radius
    // of 3 that was set beforehand.
    Config::DesignSettings::uiShapeDesign = static_cast<UIShapeDesign>(9);
    engine::SceneObject& obj = Make("Bar");
    obj.Add<engine::RectTransform>().sizeDelta = {400, 60};
    auto& rounded = obj.Add<engine::RoundedImage>();
    rounded.SetRadius(3);
    obj.Add<BarDesign>();
    Frames(1);
    EXPECT_EQ(rounded.radii, glm::vec4(3));
}

TEST_F(Styling, TextIsUpperCaseInTheDesignFontBoldOnlyInSans)
{
    const std::pair<UIFont, engine::FontStyle> cases[] = {{UIFont::Heavitas, engine::FontStyle::Normal},
                                                          {UIFont::Tommy, engine::FontStyle::Normal},
                                                          {UIFont::Sans, engine::FontStyle::Bold}};
    for (const auto& [font, style] : cases)
    {
        SCOPED_TRACE(static_cast<int>(font));
        Config::DesignSettings::uiFont = font;
        engine::SceneObject& obj = Make("Label");
        auto& text = obj.Add<engine::Text>();
        // The ö checks that upper-casing works on UTF-8 text and not just on ASCII letters.
        text.text = "Level geschafft, größer!";
        // Italic is none of the expected styles, so the check below fails if the script leaves the
        // style alone.
        text.fontStyle = engine::FontStyle::Italic;
        obj.Add<TextScript>();
        Frames(1);
        EXPECT_EQ(text.text, "LEVEL GESCHAFFT, GRÖßER!"); // ß has no single upper-case letter
        EXPECT_EQ(text.font, *Resources::GetFont());
        EXPECT_EQ(text.fontStyle, style);
    }
}

// With no Resources there is no font to take, and the script then clears the text's font instead
// of keeping the one it had.
TEST_F(Styling, TextWithoutResourcesGetsNoFont)
{
    engine::Destroy(resources->Object());
    Frames(1);
    // The rest of the test means something only if the static pointer was cleared along with the
    // component, so this stops the test otherwise.
    ASSERT_EQ(Resources::scr, nullptr);
    engine::SceneObject& obj = Make("Label");
    auto& text = obj.Add<engine::Text>();
    text.font = "Sans";
    obj.Add<TextScript>();
    Frames(1);
    EXPECT_EQ(text.font, "");
}

// Each SetShadow call adds another Shadow and disables the ones before it, so three calls leave
// three components with at most the last one enabled.
TEST_F(Styling, ShadowsStackAndOnlyTheNewestCanShow)
{
    struct ShadowCase
    {
        bool designShadow;
        UIShadow uiShadow;
        bool newestEnabled;
    };
    // The newest shadow is enabled when both the design's switch and the caller's argument ask for
    // it; either one alone is not enough.
    const ShadowCase cases[] = {
        {false, UIShadow::ShadowEnabled, false},
        {true, UIShadow::ShadowEnabled, true},
        {true, UIShadow::None, false},
    };
    Config::DesignSettings::shadowOffset = {2, -4};
    for (const ShadowCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.designShadow << " " << static_cast<int>(c.uiShadow));
        Config::DesignSettings::textShadow = c.designShadow;
        engine::SceneObject& obj = Make("Label");
        for (int i = 0; i < 3; ++i)
            Resources::SetShadow(obj, c.uiShadow);
        const auto shadows = obj.GetAll<engine::Shadow>();
        ASSERT_EQ(shadows.size(), 3u);
        EXPECT_FALSE(shadows[0]->Enabled());
        EXPECT_FALSE(shadows[1]->Enabled());
        EXPECT_EQ(shadows[2]->Enabled(), c.newestEnabled);
        // Colour and offset are set whenever the design has shadows, even in the last case, where
        // None keeps the shadow disabled. With the design's switch off they are not checked.
        if (c.designShadow)
        {
            ExpectColor(shadows[2]->effectColor, Config::DesignSettings::Colors::shadowColor);
            EXPECT_EQ(shadows[2]->effectDistance, glm::vec2(2, -4));
        }
    }
}

// The script adds its Shadow component whatever the design says, and the design decides whether it
// is enabled. Code that looks for a visible shadow must therefore check Enabled(), not just that
// the component is there.
TEST_F(Styling, TextScriptAddsADisabledShadowWhenTheDesignHasNone)
{
    Config::DesignSettings::textShadow = false;
    engine::SceneObject& obj = Make("Label");
    obj.Add<engine::Text>();
    obj.Add<TextScript>();
    Frames(1);
    const auto shadows = obj.GetAll<engine::Shadow>();
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_FALSE(shadows[0]->Enabled());
}

TEST_F(Styling, IconShowsTheEditionsGlyph)
{
    // The fourth edition has no icon set of its own in this table: pelsker is expected to show
    // quimsel's glyphs.
    const std::pair<Version, const Resources::Icons*> cases[] = {{Version::tavrol, &resources->tavrol},
                                                                 {Version::ardune, &resources->ardune},
                                                                 {Version::quimsel, &resources->quimsel},
                                                                 {Version::pelsker, &resources->quimsel}};
    for (const auto& [edition, set] : cases)
    {
        SCOPED_TRACE(static_cast<int>(edition));
        Config::DesignSettings::version = edition;
        engine::SceneObject& obj = Make("Icon");
        auto& glyph = obj.Add<engine::Text>();
        obj.Add<IconScript>(UIIcon::Settings);
        Frames(1);
        // Font and character have to come from the same set, since a code point is drawn with the
        // glyph of whichever font is named. The set stores a code point and the text holds UTF-8,
        // hence the conversion.
        EXPECT_EQ(glyph.font, set->settings.font);
        EXPECT_EQ(glyph.text, TextScript::Utf8(set->settings.codePoint));
    }
}

TEST_F(Styling, IconWithoutResourcesDoesNothing)
{
    engine::Destroy(resources->Object());
    Frames(1);
    engine::SceneObject& obj = Make("Icon");
    auto& glyph = obj.Add<engine::Text>();
    auto& icon = obj.Add<IconScript>(UIIcon::Lock);
    // Init gives up before it stores anything: the icon stays Lock, the glyph text stays empty and
    // no shadow is added.
    icon.Init(UIIcon::Back, true);
    EXPECT_EQ(icon.uiIcon, UIIcon::Lock);
    EXPECT_EQ(glyph.text, "");
    EXPECT_TRUE(obj.GetAll<engine::Shadow>().empty());
}

// One code point for each UTF-8 length from one to four bytes. 0xE9 is 00011 101001 in bits, which
// gives 0xC0 + 0x03 = C3 and 0x80 + 0x29 = A9. 0xF023 splits into 1111, 000000 and 100011, which
// gives EF 80 A3.
TEST_F(Styling, Utf8EncodesIconCodePoints)
{
    EXPECT_EQ(TextScript::Utf8(0x41), "A");
    EXPECT_EQ(TextScript::Utf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(TextScript::Utf8(0xF023), "\xEF\x80\xA3");
    EXPECT_EQ(TextScript::Utf8(0x1F600), "\xF0\x9F\x98\x80");
}

TEST_F(Styling, TransparentImageTakesTheTransparentColour)
{
    // The colour's own alpha of 1 must not come through: the image takes red, green and blue from
    // here and its alpha from transparentAlpha.
    Config::DesignSettings::transparentColor = engine::Color(0.3f, 0.2f, 0.1f, 1.0f);
    Config::DesignSettings::transparentAlpha = 0.25f;
    engine::Image& img = Img("Veil");
    img.Object().Add<TransparentImageColor>();
    Frames(1);
    ExpectColor(img.color, {0.3f, 0.2f, 0.1f, 0.25f});
}

// Adds a builder for end bars to the styling fixture. fills and text point into the bars it has
// built, so they hold only while those objects live.
class LevelBar : public Styling
{
protected:
    // A bar with the three end-panel variants, each holding a coloured image, and a caption.
    LevelBarDesign& MakeBar(EndOutcome outcome)
    {
        engine::SceneObject& root = Make("EndBar");
        auto& design = root.Add<LevelBarDesign>();
        design.endOutcome = outcome;
        // The first letter of the name picks the field: r for round, b for bar, anything else for
        // without. A new variant needs an initial that this choice can tell apart.
        for (const char* name : {"round", "bar", "without"})
        {
            engine::SceneObject& variant = Make(name, &root);
            engine::Image& img = Img("Fill", &variant);
            // Just the front group is filled, so a painted image shows index 2 of its palette.
            variant.Add<SetColor>(UIColors::purple).front = {img};
            fills.push_back(&img);
            (name[0] == 'r' ? design.round : name[0] == 'b' ? design.bar : design.without) = variant;
        }
        auto& caption = Make("Caption", &root).Add<engine::Text>();
        design.endBarText = {caption};
        text = &caption;
        return design;
    }
    // In build order, so for a single bar 0 is round, 1 is bar and 2 is without. MakeBar appends
    // and does not clear, while text is replaced by the newest caption.
    std::vector<engine::Image*> fills;
    engine::Text* text = nullptr;
};

TEST_F(LevelBar, CaptionAndColourFollowTheOutcome)
{
    struct OutcomeCase
    {
        EndOutcome outcome;
        const char* caption;
        UIColors color;
    };
    const OutcomeCase cases[] = {
        {EndOutcome::Win, "LEVEL COMPLETED", UIColors::blue},
        {EndOutcome::Lose, "LEVEL FAILED", UIColors::grey},
        {EndOutcome::Bonus, "BONUS LEVEL FAILED", UIColors::gold}, // the lose text, not the win text
    };
    // Makes bar the visible variant, which is why the checks below look at fills[1] for the
    // outcome's colour.
    Config::DesignSettings::uiEndPanelDesign = UIEndPanelDesign::bar;
    for (const OutcomeCase& c : cases)
    {
        SCOPED_TRACE(c.caption);
        // The bars of earlier cases stay in the scene. Without clearing, fills[1] would still be
        // the first case's image.
        fills.clear();
        LevelBarDesign& design = MakeBar(c.outcome);
        Frames(1);
        EXPECT_EQ(text->text, c.caption);
        // The shown variant takes the outcome's colour at once.
        ExpectColor(fills[1]->color, Resources::GetColors(c.color)[2]);
        EXPECT_EQ(design.bar->Get<SetColor>()->color, c.color);
        // Hidden variants are not searched: they keep their own colour.
        EXPECT_EQ(design.round->Get<SetColor>()->color, UIColors::purple);
        // Still the sentinel, not purple: the hidden variant's SetColor has not even painted its
        // own colour.
        ExpectColor(fills[0]->color, sentinel);
    }
}

TEST_F(LevelBar, ShowsOnlyTheConfiguredVariant)
{
    const std::pair<UIEndPanelDesign, int> cases[] = {
        {UIEndPanelDesign::round, 0}, {UIEndPanelDesign::bar, 1}, {UIEndPanelDesign::without, 2}};
    for (const auto& [panel, shown] : cases)
    {
        SCOPED_TRACE(static_cast<int>(panel));
        Config::DesignSettings::uiEndPanelDesign = panel;
        LevelBarDesign& design = MakeBar(EndOutcome::Win);
        Frames(1);
        // The order matches the indices in the cases above, so exactly one of the three must be
        // active. ActiveSelf looks at the variant's own switch, not at its parents.
        const engine::SceneObject* variants[] = {design.round.Get(), design.bar.Get(), design.without.Get()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(variants[i]->ActiveSelf(), i == shown) << i;
    }
}

// The design's value picks one of three children to show. The last value, 5, is none of the three,
// so all the comparisons below are false and every child must be hidden.
TEST_F(Styling, LevelBarScriptShowsTheColourDesignsVariant)
{
    const UIColorDesign designs[] = {UIColorDesign::mono, UIColorDesign::inner, UIColorDesign::outer,
                                     static_cast<UIColorDesign>(5)};
    for (UIColorDesign design : designs)
    {
        SCOPED_TRACE(static_cast<int>(design));
        Config::DesignSettings::uiColorDesign = design;
        engine::SceneObject& root = Make("LevelBar");
        auto& script = root.Add<LevelBarScript>();
        script.mono = Make("mono", &root);
        script.inner = Make("inner", &root);
        script.outer = Make("outer", &root);
        Frames(1);
        EXPECT_EQ(script.mono->ActiveSelf(), design == UIColorDesign::mono);
        EXPECT_EQ(script.inner->ActiveSelf(), design == UIColorDesign::inner);
        EXPECT_EQ(script.outer->ActiveSelf(), design == UIColorDesign::outer);
    }
}
