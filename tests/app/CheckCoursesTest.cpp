/*
 * Tests the course check from both ends: how the command line takes its optional folder, and what
 * the real executable prints and returns for the game's own courses and for a folder with one
 * faulty file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "game/content/Courses.h"
#include "support/TempDir.h"

TEST(CheckCourses, TakesAnOptionalFolder)
{
    app::ParseResult r = app::ParseCommandLine({"--check-courses"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.checkCourses);
    EXPECT_EQ(r.options.checkCoursesDir, "");
    // The word after the flag becomes the folder, and parsing goes on behind it, so the seed still
    // counts.
    r = app::ParseCommandLine({"--check-courses", "my/courses", "--seed", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.checkCoursesDir, "my/courses");
    EXPECT_EQ(r.options.seed, 3u);
}

// The executable prints every problem of the folder, one a line, and exits 1; a sound folder exits 0.
TEST(CheckCourses, PrintsEachProblemAndExitsOneIfThereIsAny)
{
    testsupport::TempDir dir;
    auto run = [&](const std::filesystem::path& folder, std::string& out) {
        const std::filesystem::path outFile = dir.Path() / "out.txt";
        // Both output streams land in one file, so a problem is seen whichever stream carries it.
        const std::string command = std::string("'") + VELKORIS_EXE + "' --check-courses '" +
                                    folder.string() + "' >'" + outFile.string() + "' 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        std::ifstream in(outFile);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A run ended by a signal gives -1, which matches neither expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run(content::DataDir() / "courses", out), 0) << out;

    const std::filesystem::path broken = dir.Path() / "broken";
    std::filesystem::create_directories(broken);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // executable reads it.
    std::ofstream(broken / "Level1.json")
        << R"({"name": "One", "objects": [{"kind": "end", "position": [0, 0, 90]}]})";
    EXPECT_EQ(run(broken, out), 1);
    EXPECT_EQ(out.substr(0, out.find('\n')), R"(Level1.json: objects[0]: missing field "size" (kind "end"))");
    // Only Level1.json exists here, so this line shows that the check goes on past the first
    // problem and on to the last level.
    EXPECT_NE(out.find("Level12.json: missing (level 12 would play the built-in course)\n"),
              std::string::npos);
}
