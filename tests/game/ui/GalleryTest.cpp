/*
 * Loads the gallery scene in each of the four editions and inspects what was built. One test
 * collects the distinct sizes, colours, icons, skies and bar radii and requires a clean log; the
 * other compares the world rectangles of the rows. Each pass selects the edition before it creates
 * the engine, because the scene is built from the current settings. Both tests end by returning
 * the process-wide edition and resources to their starting state.
 */
#include <gtest/gtest.h>

#include <set>

#include "DesignGuard.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/Gallery.h"
#include "game/ui/BarDesign.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/IconScript.h"
#include "game/ui/Resources.h"
#include "game/ui/TextScript.h"
#include "game/ui/UIGradient.h"

using namespace StandardAssets;

// The gallery is the designers' preview: in every edition it must hold every size, colour, icon, sky
// preset and bar shape, all built without a failure.
TEST(Gallery, ShowsTheWholeKitInEveryEdition)
{
    kittest::DesignGuard guard;
    for (Version edition : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
    {
        SCOPED_TRACE(static_cast<int>(edition));
        Config::SelectEdition(edition);
        // Capturing starts before the engine is created and is checked after the inner block has
        // destroyed it, so messages from start-up and shutdown count as well.
        engine::LogCapture log;
        {
            engine::HeadlessEngine headless;
            content::RegisterGallery(headless.GetEngine());
            headless.LoadScene(content::galleryScene);
            headless.RunFrames(3);
            engine::Scene& scene = headless.ActiveScene();

            std::set<UIButtonSize> sizes;
            std::set<UIColors> colors;
            bool transparent = false;
            for (ButtonScript* b : scene.FindObjectsOfType<ButtonScript>())
            {
                sizes.insert(b->button.uiButtonSize);
                colors.insert(b->button.uiColor);
                transparent = transparent || b->button.transparentButton;
            }
            // The sets drop duplicates, so these are counts of distinct values. A new size or
            // colour needs both a place in the gallery and a higher number here.
            EXPECT_EQ(sizes.size(), 6u);
            EXPECT_EQ(colors.size(), 9u);
            EXPECT_TRUE(transparent);

            std::set<UIIcon> icons;
            for (IconScript* icon : scene.FindObjectsOfType<IconScript>())
            {
                icons.insert(icon->uiIcon);
                ASSERT_TRUE(icon->image);
                // Despite its name, image holds text: the icon is a character, and it shows
                // properly only in the font that Resources lists for it.
                EXPECT_FALSE(icon->image->text.empty());
                EXPECT_EQ(icon->image->font, Resources::scr->GetIcon(icon->uiIcon).font);
            }
            EXPECT_EQ(icons.size(), 10u);

            std::set<int> skies;
            for (UIGradient* g : scene.FindObjectsOfType<UIGradient>())
            {
                skies.insert(static_cast<int>(g->skyColor));
                EXPECT_TRUE(g->backgroundTexture);
            }
            EXPECT_EQ(skies.size(), 7u);

            std::set<float> radii;
            // Other objects may carry a BarDesign too, so only names that begin with Bar_ are
            // taken. The radii are a half, a quarter and an eighth of the height: 44 / 2 = 22, 44
            // / 4 = 11, 44 / 8 = 5.5.
            for (BarDesign* bar : scene.FindObjectsOfType<BarDesign>())
                if (bar->Object().name.rfind("Bar_", 0) == 0)
                    radii.insert(bar->Object().Get<engine::RoundedImage>()->radii.x);
            EXPECT_EQ(radii, (std::set<float>{22.0f, 11.0f, 5.5f})); // round, rounded, edge of a 44 high bar

            engine::SceneObject* shadowed = scene.Find("TextShadow");
            engine::SceneObject* plain = scene.Find("TextPlain");
            ASSERT_TRUE(shadowed && plain);
            // The plain text may still own Shadow components, so what counts is whether they are
            // enabled, not whether they exist.
            EXPECT_TRUE(shadowed->GetAll<engine::Shadow>().back()->Enabled());
            for (engine::Shadow* s : plain->GetAll<engine::Shadow>())
                EXPECT_FALSE(s->Enabled());
        }
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, ""), 0);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, ""), 0);
    }
    // The guard is destroyed after this, so for the settings it holds its saved values have the
    // last word.
    Config::SelectEdition(Config::DesignVersion::built.version);
    Resources::scr = nullptr;
}

// Rows are stacked from the real button heights: tavrol's tall outlined buttons once overlapped the row
// above. No two rows may overlap, every row stays on the page, and the page is used to its foot in every
// edition (pelsker's small buttons once left a band of nothing at the bottom).
TEST(Gallery, RowsNeitherOverlapNorLeaveThePage)
{
    kittest::DesignGuard guard;
    for (Version edition : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
    {
        SCOPED_TRACE(static_cast<int>(edition));
        Config::SelectEdition(edition);
        engine::HeadlessEngine headless;
        content::RegisterGallery(headless.GetEngine());
        headless.LoadScene(content::galleryScene);
        headless.RunFrames(2);
        engine::Scene& scene = headless.ActiveScene();

        // row identifies the row an item belongs to: the parent for a button, the object itself
        // for the text plate and the bar.
        struct Placed
        {
            const engine::SceneObject* row;
            engine::Rect rect;
        };
        std::vector<Placed> placed;
        for (ButtonScript* b : scene.FindObjectsOfType<ButtonScript>())
            placed.push_back({&b->Object().transform.Parent()->Object(),
                              b->Object().Get<engine::RectTransform>()->WorldRect()});
        for (const char* name : {"TextPlate", "Bar_edge"})
        {
            engine::SceneObject* obj = scene.Find(name);
            ASSERT_NE(obj, nullptr);
            placed.push_back({obj, obj->Get<engine::RectTransform>()->WorldRect()});
        }
        const engine::Screen screen = headless.GetPlatform().screen;
        // y grows upwards, so the lower edge of the last bar is the foot of the content. On a
        // screen 1000 high it must lie below 30.
        const float foot = scene.Find("Bar_edge")->Get<engine::RectTransform>()->WorldRect().yMin();
        EXPECT_LT(foot, 0.03f * static_cast<float>(screen.height)) << "the page ends short of its foot";
        for (size_t i = 0; i < placed.size(); ++i)
        {
            const engine::Rect& a = placed[i].rect;
            EXPECT_GE(a.yMin(), 0.0f) << placed[i].row->name;
            EXPECT_LE(a.yMax(), static_cast<float>(screen.height)) << placed[i].row->name;
            // Starting at i + 1 visits each pair once and never compares an item with itself.
            for (size_t j = i + 1; j < placed.size(); ++j)
            {
                // Buttons of one row share the same height range and would always count as
                // overlapping.
                if (placed[i].row == placed[j].row)
                    continue;
                const engine::Rect& b = placed[j].rect;
                // Only the vertical ranges matter, and rows that just touch are apart: 100 to 150
                // and 150 to 200 pass, 100 to 151 and 150 to 200 do not.
                const bool apart = a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
                EXPECT_TRUE(apart) << placed[i].row->name << " overlaps " << placed[j].row->name;
            }
        }
    }
    Config::SelectEdition(Config::DesignVersion::built.version);
    Resources::scr = nullptr;
}
