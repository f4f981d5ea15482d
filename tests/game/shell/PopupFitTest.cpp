// The floating words, the place pill and the countdown of the real race interface stay inside the
// screen's safe area at every step of their pop-ups, in every edition.
#include "PlayFlow.h"

#include <sstream>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeepInside.h"
#include "engine/ui/UIDrawList.h"
#include "game/race/FeedbackScript.h"

namespace {

// What of `name`'s subtree is drawn outside the safe area now, or "" when nothing is.
std::string OutsideSafeArea(const engine::Scene& scene, const std::string& name)
{
    const engine::Screen s = engine::Camera::CurrentScreen();
    std::ostringstream out;
    for (const engine::UIDrawItem& item : engine::CollectUIDrawList(scene))
    {
        const engine::Transform* t = &item.graphic->Object().transform;
        while (t && t->Object().name != name)
            t = t->Parent();
        if (!t || item.color.a <= 0.0f || item.rect.width <= 0.0f)
            continue;
        const engine::Rect safe = engine::KeepInside().SafeArea(
            item.canvas->ScaleFactor(), {static_cast<float>(s.width), static_cast<float>(s.height)});
        // The rim's copies reach a few units past the letters: the letters and plates must fit.
        if (item.shadow)
            continue;
        const engine::Rect& r = item.rect;
        if (r.x < safe.x - 0.5f || r.xMax() > safe.xMax() + 0.5f || r.y < safe.y - 0.5f ||
            r.yMax() > safe.yMax() + 0.5f)
            out << item.graphic->Object().name << " x " << r.x << ".." << r.xMax() << " y " << r.y << ".."
                << r.yMax() << "; ";
    }
    return out.str();
}

} // namespace

class PopupFit : public PlayFlow
{
};

TEST_F(PopupFit, PopUpsAndThePlacePillStayInsideTheSafeAreaAtEveryStep)
{
    for (const char* edition : {"tavrol", "quimsel", "ardune", "pelsker"})
    {
        SCOPED_TRACE(edition);
        Fresh();
        ASSERT_TRUE(content::SelectEdition(edition));
        Boot(0);
        StartLevel();
        for (const char* word : {"SHIELD BROKEN!", "FANTASTIC!", "OH NO!"})
        {
            FeedbackScript::StartText(word, FeedbackScript::ColorType::Red, 1.5f, 8.0f);
            GameManager::scr->objPlaceAnzeige->SetActive(false);
            GameManager::scr->objPlaceAnzeige->SetActive(true);
            CountdownScript::scr->StartCountdown();
            for (int step = 0; step < 40; ++step)
            {
                Run(1);
                for (const char* part : {"Scale", "PlaceDisplay", "Countdown"})
                    EXPECT_EQ(OutsideSafeArea(headless->ActiveScene(), part), "")
                        << word << ", step " << step << ": " << part;
            }
        }
    }
}
