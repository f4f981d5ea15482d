#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/CourseFile.h"

namespace engine {
class Engine;
}

namespace content {

/// Number of course resources, "Levels/Level1" .. "Levels/Level12".
constexpr int courseCount = 12;

/// The game's data folder (it holds courses/), found from the executable's own place: `<exe>/../share/velkoris/`
/// for an installed game, else `<exe dir>/assets/` (a build folder links it to the source tree's).
/// Never the working directory.
std::filesystem::path DataDir();
/// The same rule for a given executable path (tests).
std::filesystem::path DataDirFor(const std::filesystem::path& executable);

/// Registers "Levels/Level1" .. "Levels/Level12" from `coursesDir` (the game's own is the data folder's
/// courses/, a step a course in the content's start-up). A file that is missing or refused logs its
/// message (error) and its level plays the built-in course, so no level is stuck.
void RegisterCoursesFrom(engine::Engine& engine, const std::filesystem::path& coursesDir);
/// One of them: "Levels/Level<number>" from its file in `coursesDir`, or the built-in course when the
/// file is missing or refused (its message logged).
void RegisterCourse(engine::Engine& engine, const std::filesystem::path& coursesDir, int number);

/// Racers in the race of course `number` (1-based): four in every third, else two.
int RacersOfCourse(int number);

/// The built-in course: short, plain, winnable with any drawing that reaches its end.
Course FallbackCourse();

/// Course file name of course `number`: "Level7.json".
std::string CourseFileName(int number);

/// Checks a folder of course files: every *.json in it by the file rules, the twelve level files
/// present, and each level's finishing platform against the launches its race can make. One line per
/// problem; empty when all is well.
std::vector<std::string> CheckCourseFolder(const std::filesystem::path& dir);

} // namespace content
