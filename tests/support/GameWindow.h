#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/content/Content.h"
#include "game/config/Config.h"
#include "game/shell/ResetProcessStatics.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

namespace testsupport {

/// Where the game's window tests write their pictures for people to look at: $VELKORIS_SCREENS_DIR, or
/// screens/ of the build folder.
inline std::filesystem::path ScreensDir()
{
    if (const char* dir = std::getenv("VELKORIS_SCREENS_DIR"); dir && *dir)
        return dir;
    return VELKORIS_SCREENS_DIR_DEFAULT;
}

/// The game in a hidden window, as the game's window tests start it: the process's statics as at start-up,
/// an edition chosen, a save folder of its own and the game's scenes and resources registered on a fresh
/// engine. Nothing is loaded yet: the test loads the scene it plays.
class GameWindow : public TestWindow
{
public:
    GameWindow() = default;
    /// The window goes before its save folder; the process's statics and the built edition are back as at
    /// start-up afterwards, for the next test of the program.
    ~GameWindow()
    {
        Close();
        StandardAssets::ResetProcessStatics();
        StandardAssets::Config::SelectEdition(StandardAssets::Config::DesignVersion::built.version);
    }

    /// False: the test has been skipped or failed, and the caller returns (TestWindow::Open).
    /// `edition` empty keeps the edition the process has.
    [[nodiscard]] bool Open(const std::string& edition = {})
    {
        StandardAssets::ResetProcessStatics();
        if (!edition.empty() && !content::SelectEdition(edition))
        {
            ADD_FAILURE() << "no edition named " << edition;
            return false;
        }
        if (!TestWindow::Open(TestWindowDef(data.String())))
            return false;
        content::RegisterContent(*eng);
        return true;
    }

    TempDir data; ///< the save folder (data.dat goes here)
};

/// The four editions, in the order the window tests play them.
inline constexpr const char* editions[] = {"tavrol", "quimsel", "ardune", "pelsker"};

/// Plays `play(window, edition)` in each of the four editions, each in a fresh GameWindow of its own. Stops
/// at the first window that does not open (the test has been skipped or failed) and after a fatal failure,
/// as an ASSERT in the body of a loop would.
template <class Play> void InEveryEdition(Play&& play)
{
    for (const char* edition : editions)
    {
        SCOPED_TRACE(edition);
        GameWindow window;
        if (!window.Open(edition))
            break;
        play(window, edition);
        if (::testing::Test::HasFatalFailure())
            break;
    }
}

} // namespace testsupport
