// Every edition's menu, race, win, lose and pause screens in a real (hidden) window, measured on the
// pictures themselves: each text of 24 units or more must stand at least 3:1 against what is right around
// its letters, and no text may touch the screen's edge, the floating words and the place pill not at any
// step of their pop-up. A text is found by drawing the screen twice, with and without the texts: its
// letters are the pixels of its own colour that the texts changed; around them, two pixels out, lies what
// the reader sees behind them (the rim, or the background when there is none).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeepInside.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/content/Content.h"
#include "game/race/FeedbackScript.h"
#include "game/race/FillScript.h"
#include "game/race/GameManager.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/PauseScript.h"
#include "game/shell/SA.h"
#include "game/ui/ReadableText.h"
#include "support/GameWindow.h"
#include "support/Screenshot.h"

namespace readability {

using StandardAssets::ReadableText;

using Picture = testsupport::Screenshot;
using testsupport::ScreensDir;

int ColourDistance(const engine::Color& a, const engine::Color& b)
{
    return static_cast<int>(
        std::lround(255.0f * (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b))));
}

// One text as the screen draws it, with what was measured of it.
struct Measured
{
    std::string name;
    std::string text;
    int fontSize = 0;
    int letters = 0;       // pixels of its letters found
    double contrast = 0.0; // the 10th percentile of the contrast around its letters
};

class Screens
{
public:
    Screens(engine::Engine& engine, engine::SdlPlatform& platform, std::string edition)
        : engine(engine), platform(platform), edition(std::move(edition))
    {
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(engine);
    }

    // Draws the current state again (the game does not move) and reads it back.
    Picture Draw(const std::string& file)
    {
        platform.Render(engine);
        std::string error;
        EXPECT_TRUE(platform.SaveScreenshot(file, &error)) << error;
        return testsupport::ReadScreenshot(file);
    }

    // The texts drawn now, as the draw list has them (no rim copies), that no panel's shade covers: those
    // drawn after the last image spread over the whole screen. Icons (glyphs of the icon fonts) are no texts.
    std::vector<engine::UIDrawItem> Texts() const
    {
        const std::vector<engine::UIDrawItem> items = engine::CollectUIDrawList(engine.scene);
        const engine::Screen s = engine::Camera::CurrentScreen();
        size_t first = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (!dynamic_cast<const engine::Text*>(items[i].graphic) && !items[i].shadow &&
                items[i].color.a >= 0.3f && items[i].rect.width >= 0.95f * static_cast<float>(s.width) &&
                items[i].rect.height >= 0.95f * static_cast<float>(s.height))
                first = i + 1;
        std::vector<engine::UIDrawItem> out;
        for (size_t i = first; i < items.size(); ++i)
            if (const auto* t = dynamic_cast<const engine::Text*>(items[i].graphic);
                t && !items[i].shadow && !t->text.empty() && t->font.find("Icons") == std::string::npos &&
                t->font != "FontAwesome")
                out.push_back(items[i]);
        return out;
    }

    // The screen with and without its texts: the one written to screens/, and the bare one.
    void Pair(const std::string& screen, Picture& with, Picture& without)
    {
        const std::filesystem::path out = ScreensDir();
        with = Draw((out / (edition + "-read-" + screen + ".png")).string());
        std::vector<engine::Text*> hidden;
        for (engine::Text* t : engine.scene.FindObjectsOfType<engine::Text>())
            if (t->Enabled())
            {
                t->SetEnabled(false);
                hidden.push_back(t);
            }
        without = Draw((out / (edition + "-read-" + screen + "-bare.png")).string());
        for (engine::Text* t : hidden)
            t->SetEnabled(true);
    }

    // Pixels the texts changed within `margin` pixels of the screen's edge.
    static int AtTheEdge(const Picture& with, const Picture& without, int margin)
    {
        int n = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                if ((x < margin || y < margin || x >= with.width - margin || y >= with.height - margin) &&
                    with.Diff(without, x, y) > 90)
                    ++n;
        return n;
    }

    // Measures every large text of the screen.
    std::vector<Measured> Measure(const std::string& screen)
    {
        const std::vector<engine::UIDrawItem> items = Texts();
        Picture with, without;
        Pair(screen, with, without);
        EXPECT_EQ(AtTheEdge(with, without, 2), 0) << screen << ": a text is cut by the screen's edge";
        std::vector<Measured> out;
        for (const engine::UIDrawItem& item : items)
        {
            const auto& t = static_cast<const engine::Text&>(*item.graphic);
            if (t.fontSize < ReadableText::minFontSize || item.color.a < 0.99f)
                continue;
            Measured m;
            m.name = t.Object().name;
            m.text = t.text;
            m.fontSize = t.fontSize;
            Contrast(with, without, item, m);
            out.push_back(m);
        }
        return out;
    }

private:
    void Contrast(const Picture& with, const Picture& without, const engine::UIDrawItem& item, Measured& m)
    {
        const int w = with.width, h = with.height;
        // The text's box on the picture (top row first), widened: a one-line text may run past its box.
        const float grow = 0.25f * item.rect.width + 20.0f;
        const int x0 = std::clamp(static_cast<int>(item.rect.x - grow), 0, w - 1);
        const int x1 = std::clamp(static_cast<int>(item.rect.xMax() + grow), 0, w - 1);
        const int y0 = std::clamp(static_cast<int>(h - item.rect.yMax() - 10.0f), 0, h - 1);
        const int y1 = std::clamp(static_cast<int>(h - item.rect.y + 10.0f), 0, h - 1);
        const engine::Color ink = item.color;
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        std::vector<uint8_t> letter(static_cast<size_t>(bw * bh), 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (with.Diff(without, x, y) > 45 && ColourDistance(with.At(x, y), ink) <= 36)
                {
                    letter[static_cast<size_t>((y - y0) * bw + (x - x0))] = 1;
                    ++m.letters;
                }
        // Two pixels out from the letters, past their soft edge.
        auto near = [&](int x, int y, int r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < bw && yy < bh && letter[static_cast<size_t>(yy * bw + xx)])
                        return true;
                }
            return false;
        };
        std::vector<double> around;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (!letter[static_cast<size_t>(y * bw + x)] && near(x, y, 2) && !near(x, y, 1))
                    around.push_back(ReadableText::Contrast(ink, with.At(x0 + x, y0 + y)));
        if (around.empty())
            return;
        std::sort(around.begin(), around.end());
        m.contrast = around[around.size() / 10];
    }

    engine::Engine& engine;
    engine::SdlPlatform& platform;
    std::string edition;
};

void ExpectReadable(const std::vector<Measured>& texts, const std::string& screen, size_t atLeast)
{
    size_t found = 0;
    std::ostringstream all;
    for (const Measured& m : texts)
    {
        all << "  " << m.name << " \"" << m.text << "\" " << m.fontSize << ": " << m.letters << " px, "
            << m.contrast << ":1\n";
        if (m.letters < 40)
            continue; // covered (under a panel's shade) or not on the screen
        ++found;
        EXPECT_GE(m.contrast, ReadableText::minContrast)
            << screen << ": \"" << m.text << "\" (" << m.name << ") reads at " << m.contrast << ":1";
    }
    EXPECT_GE(found, atLeast) << screen << ": too few large texts found\n" << all.str();
    std::cout << screen << "\n" << all.str();
}

// The draw-list rectangle of an object kept inside the safe area, and that area.
bool InsideSafeArea(engine::Engine& engine, const std::string& objectName, std::string& why)
{
    for (const engine::UIDrawItem& item : engine::CollectUIDrawList(engine.scene))
    {
        const engine::SceneObject& o = item.graphic->Object();
        const engine::Transform* t = &o.transform;
        while (t && t->Object().name != objectName)
            t = t->Parent();
        if (!t || item.shadow || item.color.a <= 0.0f || item.rect.width <= 0.0f)
            continue;
        // The kit's safe area: the screen less its margin on every side.
        const engine::Screen s = engine::Camera::CurrentScreen();
        const engine::Rect safe = engine::KeepInside().SafeArea(
            item.canvas->ScaleFactor(), {static_cast<float>(s.width), static_cast<float>(s.height)});
        const engine::Rect& r = item.rect;
        if (r.x < safe.x - 0.5f || r.xMax() > safe.xMax() + 0.5f || r.y < safe.y - 0.5f ||
            r.yMax() > safe.yMax() + 0.5f)
        {
            std::ostringstream o2;
            o2 << o.name << " of " << objectName << " at x " << r.x << ".." << r.xMax() << " y " << r.y
               << ".." << r.yMax() << " leaves the safe area x " << safe.x << ".." << safe.xMax();
            why = o2.str();
            return false;
        }
    }
    return true;
}

} // namespace readability

using readability::ExpectReadable;
using readability::InsideSafeArea;
using readability::Picture;
using readability::Screens;

class Readability : public ::testing::TestWithParam<const char*>
{
};

// An edition a test, so each plays in a process of its own under ctest: the four in one test came close to
// ctest's time limit for a test on a loaded machine.
TEST_P(Readability, LargeTextsStandOutAndStayOnScreen)
{
    std::filesystem::create_directories(readability::ScreensDir());
    const char* edition = GetParam();
    testsupport::GameWindow window;
    if (!window.Open(edition))
        return;
    engine::SdlPlatform& platform = *window.platform;
    {
        engine::Engine& engine = *window.eng;
        Screens screens(engine, platform, edition);
        engine.scenes.LoadNow(0);
        for (int i = 0; i < 600 && !(engine.scenes.ActiveIndex() == 1 && StandardAssets::GameScript::scr);
             ++i)
            screens.Frames(1);
        ASSERT_EQ(engine.scenes.ActiveIndex(), 1);
        screens.Frames(60);
        ExpectReadable(screens.Measure("menu"), "menu", 2);

        // The drawing: the first level's prompt shows while the finger is up.
        StandardAssets::SA::StartGame();
        screens.Frames(60);
        ExpectReadable(screens.Measure("race"), "race", 1);

        // The floating word and the place pill pop up; every step of it stays on the screen.
        FeedbackScript::StartText("SHIELD BROKEN!", FeedbackScript::ColorType::Red, 1.5f, 8.0f);
        ASSERT_NE(GameManager::scr, nullptr);
        GameManager::scr->objPlaceAnzeige->SetActive(true);
        for (int step = 0; step < 24; ++step)
        {
            screens.Frames(1);
            std::string why;
            EXPECT_TRUE(InsideSafeArea(engine, "Scale", why)) << "step " << step << ": " << why;
            EXPECT_TRUE(InsideSafeArea(engine, "PlaceDisplay", why)) << "step " << step << ": " << why;
            if (step % 3 == 0)
            {
                Picture with, without;
                screens.Pair("popup", with, without);
                EXPECT_EQ(Screens::AtTheEdge(with, without, 2), 0) << "step " << step << ": a word is cut";
            }
        }
        FeedbackScript::StartText("OH NO!", FeedbackScript::ColorType::Red, 1.0f, 8.0f);
        screens.Frames(20);
        ExpectReadable(screens.Measure("race-words"), "race words", 2);

        // Paused.
        ASSERT_NE(StandardAssets::PauseScript::scr, nullptr);
        StandardAssets::PauseScript::scr->Open();
        screens.Frames(30);
        ExpectReadable(screens.Measure("pause"), "pause", 2);
        StandardAssets::PauseScript::scr->Resume();
        screens.Frames(2);

        // Lost: the ink is gone before the course end.
        ASSERT_NE(FillScript::scr, nullptr);
        FillScript::scr->SetFill(FillScript::inkCapacity);
        screens.Frames(60);
        ExpectReadable(screens.Measure("lose"), "lose", 2);

        // Won, in a fresh scene.
        StandardAssets::GameScript::scr->Option();
        const StandardAssets::GameScript* before = StandardAssets::GameScript::scr;
        for (int i = 0; i < 200 && StandardAssets::GameScript::scr == before; ++i)
            screens.Frames(1);
        screens.Frames(40);
        StandardAssets::SA::StartGame();
        screens.Frames(5);
        StandardAssets::SA::End(true, 0.0f);
        screens.Frames(60);
        ExpectReadable(screens.Measure("win"), "win", 2);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdition, Readability, ::testing::ValuesIn(testsupport::editions),
                         [](const ::testing::TestParamInfo<const char*>& each) {
                             return std::string(each.param);
                         });
