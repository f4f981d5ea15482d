#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What --version prints: the game's name and the version the menu's caption shows.
std::string VersionText();

/// What the command line asked for.
struct Options
{
    bool help = false;
    bool version = false;   ///< print the version and exit
    bool headless = false;  ///< no window: the headless back end
    int64_t frames = 0;     ///< frames to run; 0 runs until the window closes
    uint64_t seed = 1;      ///< seed of the engine's random source
    std::string dataDir;    ///< where data.dat lives; empty: the platform's folder
    std::string edition;    ///< tavrol, quimsel, ardune or pelsker; empty: the built-in one
    std::string screenshot; ///< PNG written after the last frame (window only)
    std::string logEvents;  ///< JSON-lines file of game events; "-": standard output
    std::string record;     ///< write each frame's input and frame time to this file
    std::string replay;     ///< play a recording back instead of reading input
    bool gallery = false;   ///< the interface kit's gallery instead of the game
    bool dev = false;       ///< developer keys and tools run each frame
    bool autoplay = false;  ///< a bot plays the player's part through the pointer
    float renderScale = 0;  ///< 3D scene at this share of the window's pixels; 0: chosen by frame time
    bool checkCourses = false;    ///< validate course files and exit
    std::string checkCoursesDir;  ///< their folder; empty: the data folder's courses
    std::optional<int32_t> level; ///< start at this level index, as if the save file held it
};

/// The result of parsing: options, or a one-line error naming the bad option or value.
struct ParseResult
{
    Options options;
    std::string error; ///< empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

} // namespace app
