/*
 * Checks SdlPlatform on windows opened for the test: the letterboxed picture after a resize, the
 * full-screen keys, closing, the icon callback and the choice of video driver. The tests of
 * resizing, keys and closing share a fixture that opens the window, builds the engine on it and
 * installs the engine in the platform; events then go in through HandleEvent and RunFrame moves
 * the game on. The icon test needs a changed definition and the driver test a changed environment,
 * so both build their own platforms.
 */
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/TestWindow.h"

namespace {
// Latches whether a component ever saw F11 or Return go down or be held. It never resets itself,
// so one leaked key in one frame is enough to show.
struct KeyProbe : engine::Component
{
    bool sawAny = false;
    void OnUpdate() override
    {
        for (engine::Key k : {engine::Key::F11, engine::Key::Return})
            sawAny = sawAny || GetInput().KeyDown(k) || GetInput().KeyHeld(k);
    }
};

// The modifiers travel inside the key event, so Alt+Enter needs no separate event for Alt. The
// zeroed event leaves repeat at 0, which marks a first press.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

class SdlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform = std::make_unique<engine::SdlPlatform>(testsupport::TestWindowDef());
        // On this path engine stays null; TearDown copes, since resetting an empty pointer does
        // nothing.
        if (!testsupport::OpenWindow(*platform))
            return;
        engine = std::make_unique<engine::Engine>(*platform);
        platform->Install(*engine);
    }
    void TearDown() override
    {
        // The engine was built on the platform, so it has to go while the platform still exists.
        engine.reset();
        platform.reset();
    }
    // Asks the window for a size and runs frames until the platform has seen it.
    bool ResizeTo(int w, int h)
    {
        SDL_SetWindowSize(platform->Window(), w, h);
        // The window system may apply the new size late or not at all, so the real size is asked
        // for after each frame, up to 50 times with 10 ms between: about half a second plus the
        // frames themselves.
        for (int i = 0; i < 50; ++i)
        {
            engine::RunFrame(*engine);
            int ww = 0, wh = 0;
            SDL_GetWindowSize(platform->Window(), &ww, &wh);
            if (ww == w && wh == h && platform->DrawableWidth() > 0)
                return true;
            SDL_Delay(10);
        }
        return false;
    }
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
};
} // namespace

TEST_F(SdlWindow, ResizedWindowKeepsTheGameInPortraitShape)
{
    // A camera clears the picture to a colour of its own, so the bars cannot pass for picture.
    engine->scene.Create("camera").Add<engine::Camera>().clearColor = {0.9f, 0.5f, 0.1f, 1.0f};
    // Wider than 9:16, narrower than 9:16 and exactly 9:16: bars at the sides, bars above and
    // below, and no bars. At one pixel per window unit, 1000 x 800 gives a picture 800 * 9 / 16 =
    // 450 wide.
    const std::pair<int, int> sizes[] = {{1000, 800}, {400, 1200}, {720, 1280}};
    for (const auto& [w, h] : sizes)
    {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        if (!ResizeTo(w, h))
            GTEST_SKIP() << "the display does not resize windows";
        const engine::PixelRect vp = platform->Viewport();
        EXPECT_EQ(vp, engine::Letterbox(platform->DrawableWidth(), platform->DrawableHeight()));
        EXPECT_EQ(engine->screen.width, vp.width) << "the game sees its picture, not the window";
        EXPECT_EQ(engine->screen.height, vp.height);
        // Whole pixels cannot always hit the ratio, so the width may be off by one pixel, which is
        // 1 / height in the ratio. A width of 400 would need a height of 711.1.
        EXPECT_NEAR(static_cast<double>(vp.width) / vp.height, 9.0 / 16.0, 1.0 / vp.height);
        // What is drawn is the picture's size: a screenshot is never stretched.
        std::vector<uint8_t> rgba;
        int fw = 0, fh = 0;
        ASSERT_TRUE(platform->Renderer().ReadFrame(rgba, fw, fh));
        EXPECT_EQ(fw, vp.width);
        EXPECT_EQ(fh, vp.height);

        // In the window the picture sits in the middle, the bars beside it are black.
        const int dw = platform->DrawableWidth(), dh = platform->DrawableHeight();
        // Draws the picture into the window's own framebuffer. After a buffer swap the back
        // buffer's content is undefined, so the reads below must follow this call with no frame
        // run between.
        platform->Renderer().Present(dw, dh, vp.x, vp.y, vp.width, vp.height);
        // Framebuffer 0 is the window. glReadPixels counts y from the bottom, which is why vp.y /
        // 2 below falls in the lower bar. Alpha is dropped, as only the colour is compared.
        auto windowPixel = [](int x, int y) {
            uint8_t p[4] = {};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
            return std::vector<uint8_t>(p, p + 3);
        };
        // Byte offset of the middle pixel: whole rows, then half a row, times 4 bytes of RGBA. For
        // 720 x 1280 that is (640 * 720 + 360) * 4 = 1844640.
        const size_t centre = (static_cast<size_t>(fh / 2) * static_cast<size_t>(fw) + fw / 2) * 4;
        const std::vector<uint8_t> picture(rgba.begin() + centre, rgba.begin() + centre + 3);
        ASSERT_NE(picture, (std::vector<uint8_t>{0, 0, 0}));
        EXPECT_EQ(windowPixel(vp.x + vp.width / 2, vp.y + vp.height / 2), picture);
        EXPECT_EQ(windowPixel(vp.x + 2, vp.y + 2), picture) << "the picture's corner is where it belongs";
        // Without a side bar vp.x / 2 would be 0 and the read would hit the picture, so each bar
        // is checked only where it exists.
        if (vp.x > 0)
        {
            EXPECT_EQ(windowPixel(vp.x / 2, dh / 2), (std::vector<uint8_t>{0, 0, 0})) << "left bar";
        }
        if (vp.y > 0)
        {
            EXPECT_EQ(windowPixel(dw / 2, vp.y / 2), (std::vector<uint8_t>{0, 0, 0})) << "lower bar";
        }
    }
}

TEST_F(SdlWindow, F11AndAltEnterSwitchFullScreenWithoutTheGameSeeingThem)
{
    KeyProbe& probe = engine->scene.Create("probe").Add<KeyProbe>();
    engine::RunFrame(*engine);
    ASSERT_FALSE(platform->Fullscreen());
    // Both events are in before the frame runs, so a key that got through would reach the probe in
    // that frame.
    platform->HandleEvent(*engine, Key(SDL_KEYDOWN, SDLK_F11));
    platform->HandleEvent(*engine, Key(SDL_KEYUP, SDLK_F11));
    engine::RunFrame(*engine);
    EXPECT_TRUE(platform->Fullscreen()) << "F11 switches it on";

    SDL_Event held = Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    platform->HandleEvent(*engine, held);
    held.key.repeat = 1; // a key held down repeats: no second switch
    platform->HandleEvent(*engine, held);
    platform->HandleEvent(*engine, Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
    engine::RunFrame(*engine);
    EXPECT_FALSE(platform->Fullscreen()) << "Alt+Enter switches it off again";
    EXPECT_FALSE(probe.sawAny);

    // Shows that the probe does notice a key that is let through; without this, the false above
    // would prove nothing.
    platform->HandleEvent(*engine, Key(SDL_KEYDOWN, SDLK_RETURN));
    engine::RunFrame(*engine);
    EXPECT_TRUE(probe.sawAny) << "Enter alone is the game's";
    EXPECT_FALSE(platform->Fullscreen());
}

TEST_F(SdlWindow, ClosingTellsTheGameOnceThatTheAppGoesAway)
{
    // The whole list is compared later, which catches a second pause as well as an unexpected
    // resume.
    std::vector<bool> pauses;
    engine->applicationPause.AddListener([&pauses](bool paused) { pauses.push_back(paused); });
    engine::RunFrame(*engine);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform->HandleEvent(*engine, quit);
    platform->HandleEvent(*engine, quit); // window managers may send it twice
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(pauses, (std::vector<bool>{true})) << "the game saves on a pause";
}

// The icon is drawn once the first picture is up, once, at the asked size: drawing it never delays the
// first frame.
TEST(SdlWindowIcon, IsDrawnOnceAfterTheFirstFrameIsShown)
{
    std::vector<int> sizes;
    engine::SdlPlatformDef def = testsupport::TestWindowDef();
    def.iconSize = 32;
    def.drawIcon = [&sizes](int size) {
        sizes.push_back(size);
        // Four bytes per pixel: a 32 x 32 icon takes 4096 bytes.
        return std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0xff);
    };
    engine::SdlPlatform platform(def);
    if (!testsupport::OpenWindow(platform))
        return;
    EXPECT_TRUE(sizes.empty()) << "not before the first frame";
    {
        engine::Engine engine(platform);
        platform.Install(engine);
        engine.scene.Create("Camera").Add<engine::Camera>();
        for (int i = 0; i < 3; ++i)
            engine::RunFrame(engine);
    }
    // Three frames have run, so drawing the icon on each would have left three entries.
    EXPECT_EQ(sizes, std::vector<int>{32});
}

// Without a display the game says so; it never opens on one of SDL's drivers that show nothing (it would
// run unseen). A driver the user names is still used.
TEST(SdlVideoDriver, NoDisplayIsAnErrorUnlessTheUserAsksForAnOffscreenDriver)
{
    struct Saved
    {
        const char* name;
        std::string value;
        // Tells an unset variable from one set to an empty string: value is empty for both, but
        // only the first must be unset again.
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        const char* v = std::getenv(name);
        // The text is copied into a string because a later setenv may invalidate the pointer
        // getenv returned.
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    // The environment belongs to the whole process, so tests run later would otherwise inherit the
    // changed display and driver.
    const auto restore = [&] {
        for (const Saved& s : saved)
            s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
    };
    // Tries to open a hidden window and returns success with the driver's name. The name is copied
    // while the platform is alive, and on failure it is not asked for: SDL returns null when no
    // video system is up, and a std::string must not be built from null.
    const auto open = [](std::string& error) {
        engine::SdlPlatformDef def;
        def.visible = false;
        def.audio = false;
        def.pace = false;
        engine::SdlPlatform platform(def);
        const bool opened = platform.Open(&error);
        return std::make_pair(opened, opened ? std::string(SDL_GetCurrentVideoDriver()) : std::string());
    };

    setenv("DISPLAY", ":4093", 1); // no server there
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    const auto [opened, driver] = open(error);
    // Opening may still succeed through a driver that needs no display server; then only the
    // drivers that show nothing are wrong. On failure, rfind with start 0 tests for a prefix,
    // since the text after it may vary.
    if (opened)
        EXPECT_TRUE(driver != "offscreen" && driver != "dummy" && driver != "evdev") << driver;
    else
        EXPECT_EQ(error.rfind("cannot start the video system: no display (x11: ", 0), 0u) << error;

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    error.clear();
    const auto [offscreenOpened, offscreenDriver] = open(error);
    // This has to come before the checks below: a skip or a failed ASSERT returns from the test at
    // once and would leave the environment changed.
    restore();
    // A machine without offscreen OpenGL says nothing about the choice of driver, so that case is
    // skipped; any other error fails.
    if (!offscreenOpened && error.find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "the offscreen driver has no GL here: " << error;
    ASSERT_TRUE(offscreenOpened) << error;
    EXPECT_EQ(offscreenDriver, "offscreen");
}
