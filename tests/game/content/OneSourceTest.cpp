#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// The course checker, its messages and the bot read the race's numbers from the race: a copy of one
// written back into them (a literal gravity, ink, reach, draw end, start points or drag scale) would
// leave them checking old rules once the race is retuned.
TEST(OneSource, TheCheckerAndTheBotWriteNoRaceNumberOfTheirOwn)
{
    if (!std::filesystem::exists("game/content/CourseReach.cpp"))
        GTEST_SKIP() << "run from the source tree (ctest does)";
    struct Copy
    {
        const char* file;
        const char* text; // a race number written out, as a copy would write it
    };
    const Copy copies[] = {
        {"game/content/CourseReach.cpp", "9.81"},
        {"game/content/CourseReach.cpp", "y = 0.12"},
        {"game/content/CourseReach.cpp", "x = -9..9"},
        {"game/content/CourseReach.cpp", "|x| <= 9 "},
        {"game/content/CourseReach.cpp", "z = 100"},
        {"game/content/CourseReach.cpp", "there are 70"},
        {"game/content/CourseReach.cpp", ">= 1.0f)"},
        {"game/content/CourseReach.h", "= 16.0f"},
        {"game/content/CourseReach.h", "= 70"},
        {"game/content/CourseFile.h", "= 100.0f"},
        {"game/content/CourseFile.cpp", "stops at z = 100"},
        {"game/content/CourseFile.cpp", "x = -9..9"},
        {"game/content/CourseFile.cpp", "-9.0f"},
        {"game/content/CourseRoute.cpp", "9.0f"},
        {"game/content/RaceScene.cpp", "{0.0f, -3.0f, 3.0f, -6.0f}"},
        {"app/AutoPlayer.cpp", "1280"},
        {"app/AutoPlayer.cpp", "Settings::sens"},
    };
    for (const Copy& c : copies)
    {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        const std::string text = Text(c.file);
        ASSERT_FALSE(text.empty()) << "file not found";
        EXPECT_EQ(text.find(c.text), std::string::npos);
    }
}
