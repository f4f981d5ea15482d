#include <gtest/gtest.h>

#include <set>

#include "DesignGuard.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Texture.h"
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
            EXPECT_EQ(sizes.size(), 6u);
            EXPECT_EQ(colors.size(), 9u);
            EXPECT_TRUE(transparent);

            std::set<UIIcon> icons;
            for (IconScript* icon : scene.FindObjectsOfType<IconScript>())
            {
                icons.insert(icon->uiIcon);
                ASSERT_TRUE(icon->image);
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
            for (BarDesign* bar : scene.FindObjectsOfType<BarDesign>())
                if (bar->Object().name.rfind("Bar_", 0) == 0)
                    radii.insert(bar->Object().Get<engine::RoundedImage>()->radii.x);
            EXPECT_EQ(radii, (std::set<float>{22.0f, 11.0f, 5.5f})); // round, rounded, edge of a 44 high bar

            engine::SceneObject* shadowed = scene.Find("TextShadow");
            engine::SceneObject* plain = scene.Find("TextPlain");
            ASSERT_TRUE(shadowed && plain);
            EXPECT_TRUE(shadowed->GetAll<engine::Shadow>().back()->Enabled());
            for (engine::Shadow* s : plain->GetAll<engine::Shadow>())
                EXPECT_FALSE(s->Enabled());
        }
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, ""), 0);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, ""), 0);
    }
    Config::SelectEdition(Config::DesignVersion::built.version);
    Resources::scr = nullptr;
}
