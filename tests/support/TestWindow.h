#pragma once

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/Display.h"

// Header only: test_support is built where there is no window back end too (the sanitizer and browser
// builds), and only the window suites link engine_sdl.
namespace testsupport {

/// An off-screen game window for the window tests: hidden, unpaced, silent, never paused by another
/// window taking the focus, and game time as at 60 fps however fast it draws (a test that reads the
/// picture never depends on how busy the machine is).
inline engine::SdlPlatformDef TestWindowDef(const std::string& dataDir = {})
{
    engine::SdlPlatformDef def;
    def.dataDir = dataDir;
    def.visible = false;
    def.pace = false;
    def.audio = false;
    def.pauseOnFocusLoss = false;
    def.frameSeconds = 1.0 / 60.0;
    return def;
}

/// Opens `platform` for a window test. Where no display is named the test is skipped; where one is, a
/// window that does not open fails the test with the reason (DisplayNamed). Either way it returns false,
/// and the caller returns at once.
[[nodiscard]] inline bool OpenWindow(engine::SdlPlatform& platform)
{
    std::string error;
    if (platform.Open(&error))
        return true;
    // In lambdas: gtest's skip and fatal failure return from the function they stand in. Fatal, so that a
    // fixture's SetUp that fails here never runs the test's body.
    if (!DisplayNamed())
        [&] { GTEST_SKIP() << "no display: " << error; }();
    else
        [&] {
            FAIL() << error
                   << " (a display is named, so a window test must not skip: is it running? An X server that "
                      "resets when its last client leaves turns connections away meanwhile: start Xvfb with "
                      "-noreset)";
        }();
    return false;
}

/// A hidden window with a fresh engine installed on it: the set-up every window test shares.
class TestWindow
{
public:
    TestWindow() = default;
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() { Close(); }

    /// Opens the window on `def` (OpenWindow: skips or fails the test when it cannot) and installs a fresh
    /// engine on it. False: the test has been skipped or failed, and the caller returns.
    [[nodiscard]] bool Open(engine::SdlPlatformDef def = TestWindowDef())
    {
        Close();
        platform = std::make_unique<engine::SdlPlatform>(std::move(def));
        if (!OpenWindow(*platform))
            return false;
        eng = std::make_unique<engine::Engine>(*platform);
        platform->Install(*eng);
        return true;
    }

    /// The engine first, then the window: the engine's GL objects go while the window's context is there.
    void Close()
    {
        eng.reset();
        platform.reset();
    }

    std::unique_ptr<engine::SdlPlatform> platform; ///< set by Open, also when the window did not open
    std::unique_ptr<engine::Engine> eng;           ///< set by Open once the window is open
};

/// A test fixture on a TestWindow: the fixture's SetUp calls Open (and returns when it is false);
/// TearDown closes.
class WindowTest : public ::testing::Test, public TestWindow
{
protected:
    void TearDown() override { Close(); }
};

} // namespace testsupport
