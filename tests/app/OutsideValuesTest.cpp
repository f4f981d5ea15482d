// Values from outside the game (the save file, a recording, the command line, a course file) at and
// beyond the edges of what the game takes: each is checked where it comes in, refused with a message
// that names it or put right with a warning, and the game goes on without a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "game/shell/Data.h"
#include "game/shell/DataSerializer.h"

namespace {
using gamerun::Outcome;
using gamerun::ReadText;
using StandardAssets::Data;
using StandardAssets::DataSerializer;

// Each byte becomes two lowercase digits, high half first, so 0x1f gives "1f" and no bytes give an
// empty string. A recording's header carries its save file in this form.
std::string HexOfBytes(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

std::string StillFrames(int count)
{
    std::string text;
    // Each frame lasts 1/60 s with down, held and up all 0 at (360, 300). The first frame alone
    // carries the "s" array.
    for (int f = 0; f < count; ++f)
        text += std::string(R"({"dt":0.016666666666666666,"p":[0,0,0,360,300])") +
                (f == 0 ? R"(,"s":[720,1280,160])" : "") + "}\n";
    return text;
}

// The level of the race the run set up, from its event log; nullopt when none was set up.
std::optional<int64_t> RaceLevelIn(const std::string& log)
{
    // The key runs up to and including the colon, so the number starts right behind it and
    // std::stoll stops at the first character that is not a digit. With several races in the log
    // the first one counts.
    const std::string key = "\"event\":\"race_start\",\"level\":";
    const size_t at = log.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    return std::stoll(log.substr(at + key.size()));
}

class OutsideValues : public gamerun::GameRun
{
protected:
    // Puts the save where `play` points --data-dir. The folder has to be made here: the case loop
    // removes it before each run, and an ofstream creates no directories.
    void WriteSave(const Data& data) const
    {
        std::filesystem::create_directories(dir.Path() / "d");
        const std::vector<uint8_t> bytes = DataSerializer::Serialize(data);
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the game is started.
        std::ofstream(File("d/data.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads back what the run left in data.dat. A result of Deserialize that holds no Data comes
    // out as nullopt, which fails the caller's assertion.
    std::optional<Data> Saved() const
    {
        const std::string text = ReadText(File("d/data.dat"));
        auto read = DataSerializer::Deserialize(std::vector<uint8_t>(text.begin(), text.end()));
        if (const Data* data = std::get_if<Data>(&read))
            return *data;
        return std::nullopt;
    }
    // The twelve courses of the game in a folder of the test's own, one of them changed by `change`.
    std::string Courses(const std::function<void(const std::filesystem::path&)>& change) const
    {
        // The copies are made first and `change` works on them, so the game's own courses stay
        // untouched. The source path is relative: the test must run from the folder that holds
        // assets.
        const std::filesystem::path courses = dir.Path() / "courses";
        std::filesystem::create_directories(courses);
        for (const auto& entry : std::filesystem::directory_iterator("assets/courses"))
            if (entry.path().extension() == ".json")
                std::filesystem::copy_file(entry.path(), courses / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        change(courses);
        return courses.string();
    }
    // Changes the first occurrence only. When `from` is not in the file, the assertion fails the
    // test but returns from this function alone, so the case still runs, on an unchanged course.
    void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) const
    {
        std::string text = ReadText(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

} // namespace

TEST_F(OutsideValues, EachValueAtOrPastItsEdgeIsCheckedWhereItEntersAndTheGameGoesOn)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "links and the file system of the desktop";
#endif
    // The JSON object is left open on purpose: each replay case adds its own "level" and "save"
    // and the closing brace.
    const std::string header = R"({"format":"velkoris-input","version":1,"seed":1,"edition":"")";
    // The highest value of the level counter. The cases expect a save to be taken at this value,
    // while --level and a recording's "level" stop one below it, at 2147483646.
    constexpr int32_t top = INT32_MAX;
    struct Case
    {
        const char* what;
        // Called inside the loop, after the clean-up, and not while the table is built; files
        // written any earlier would be removed again.
        std::function<std::vector<std::string>()> make; // writes the files, returns the arguments
        int code;
        std::string says;                    // part of the standard error, or "" for none
        // nullopt here and in the two fields below means "not checked", not "must be absent". The
        // sound is looked at only in a case that also gives a saved level.
        std::optional<int64_t> raceLevel;    // the race that was set up
        std::optional<int32_t> savedLevel;   // in data.dat afterwards
        std::optional<bool> savedSound = {}; // in data.dat afterwards: the rest of the file kept
    };
    const std::vector<std::string> play = {"--headless", "--frames",     "120",        "--data-dir",
                                           File("d"),    "--log-events", File("e.log")};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = play;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Overwrites the one recording file for each case. These arguments name no data folder, so the
    // replay cases expect nothing of data.dat.
    auto replay = [&](const std::string& text) {
        std::ofstream(File("r.jsonl"), std::ios::binary | std::ios::trunc) << text;
        return std::vector<std::string>{"--headless", "--replay", File("r.jsonl"), "--log-events",
                                        File("e.log")};
    };
    const Case cases[] = {
        {"a save whose level counter is -1",
         [&] {
             // The second value is the level counter and the third is the sound. Expecting level 0
             // with the sound still off shows that only the counter was put right.
             WriteSave({true, -1, false, true, false});
             return play;
         },
         0, "the level counter -1 is negative; it starts again at 0, the other values are kept", 0, 0, false},
        {"a save whose level counter is the lowest 32-bit number",
         [&] {
             // The lowest value has no positive counterpart in 32 bits, so negating it would
             // overflow.
             WriteSave({false, INT32_MIN, false, false, false});
             return play;
         },
         0, "the level counter -2147483648 is negative", 0, 0, false},
        {"a save at the top of the counter",
         [&] {
             WriteSave({false, top, true, true, false});
             return play;
         },
         0, "", top, top, true},
        {"--level at the last level that can still be won",
         [&] {
             return with({"--level", "2147483646"});
         },
         0, "", top - 1, top - 1},
        {"--level one past it",
         [&] {
             return with({"--level", "2147483647"});
         },
         2, "--level needs a level index from 0 to 2147483646, not \"2147483647\""},
        {"a recording that starts past the last level that can be won",
         [&] { return replay(header + R"(,"level":2147483647,"save":null})" + "\n" + StillFrames(10)); }, 2,
         "line 1: \"level\" must be a whole number from 0 to 2147483646"},
        {"a recording whose save file has the level counter -1",
         [&] {
             return replay(header + R"(,"save":")" +
                           HexOfBytes(DataSerializer::Serialize({false, -1, true, true, true})) + "\"}\n" +
                           StillFrames(120));
         },
         0, "the level counter -1 is negative", 0},
        {"a recording whose last line was cut by a kill",
         [&] {
             return replay(header + R"(,"save":null})" + "\n" + StillFrames(120) + R"({"dt":0.0166666666)");
         },
         0, "r.jsonl line 122: cut short (the recorded run was stopped while writing it)", 0},
        {"a course with a number no double holds",
         [&] {
             // The largest double is about 1.8e308, so 1e400 overflows. Only the exit code is
             // checked here; the test below checks the wording.
             return std::vector<std::string>{"--check-courses", Courses([&](const std::filesystem::path& c) {
                                                 Replace(c / "Level4.json", "[-1, -1, 8]", "[1e400, -1, 8]");
                                             })};
         },
         1, ""},
        {"a course with control bytes in a name",
         [&] {
             return std::vector<std::string>{"--check-courses", Courses([&](const std::filesystem::path& c) {
                                                 Replace(c / "Level2.json", "\"kind\": \"item\"",
                                                         "\"kind\": \"st\\u001b[2J\\u0007op\"");
                                             })};
         },
         1, ""},
        {"a course file that is a link in a loop",
         [&] {
             return std::vector<std::string>{"--check-courses", Courses([](const std::filesystem::path& c) {
                                                 std::filesystem::create_symlink("loop.json",
                                                                                 c / "loop.json");
                                             })};
         },
         1, ""},
        {"a course with sizes and scales of exactly 0.001",
         [&] {
             // The smallest size is meant to be accepted, so this is the one course case that
             // expects code 0.
             return std::vector<std::string>{"--check-courses", Courses([&](const std::filesystem::path& c) {
                                                 Replace(c / "Level1.json", "\"kind\": \"tutorialGlow\"",
                                                         "\"kind\": \"tutorialGlow\", \"scale\": 0.001");
                                                 Replace(c / "Level3.json", "[0.15, 3, 0.15]",
                                                         "[0.001, 3, 0.001]");
                                             })};
         },
         0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // What an earlier case left would mislead the next: an old save would be loaded, and an
        // old event log could supply the expected race level.
        std::filesystem::remove_all(dir.Path() / "d");
        std::filesystem::remove_all(dir.Path() / "courses");
        std::filesystem::remove(File("e.log"));
        const Outcome o = Run(c.make());
        EXPECT_EQ(o.code, c.code) << o.err << o.out;
        if (!c.says.empty())
        {
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        }
        EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err; // UBSan's report
        if (c.raceLevel)
        {
            // Both sides are optionals, so a log without a race compares as nullopt and fails.
            EXPECT_EQ(RaceLevelIn(ReadText(File("e.log"))), c.raceLevel);
        }
        if (c.savedLevel)
        {
            const std::optional<Data> saved = Saved();
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->currentLevel, *c.savedLevel);
            if (c.savedSound)
            {
                EXPECT_EQ(saved->soundOn, *c.savedSound);
            }
        }
    }
}

// What --check-courses says of each broken course: one line naming the file, the place and the limit,
// in printable text.
TEST_F(OutsideValues, CheckCoursesNamesEachFaultInOnePrintableLine)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "links and the file system of the desktop";
#endif
    struct Case
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        // Compared as the beginning of the output, so a message may go on after this text.
        std::string line; // the one line of the standard output
    };
    const Case cases[] = {
        {"a number no double holds",
         [&](const std::filesystem::path& c) { Replace(c / "Level4.json", "[-1, -1, 8]", "[1e400, -1, 8]"); },
         "Level4.json: bad JSON: number overflow parsing '1e400'"},
        {"control bytes in a name",
         [&](const std::filesystem::path& c) {
             Replace(c / "Level2.json", "\"kind\": \"item\"", "\"kind\": \"st\\u001b[2J\\u0007op\"");
         },
         "Level2.json: objects[5].kind: unknown kind \"st\\x1b[2J\\x07op\""},
        {"a byte of no UTF-8",
         [&](const std::filesystem::path& c) {
             // The raw byte 0xFF goes into the file, while the message shows it as the four
             // printable characters \xff. The line and column hold for Level2.json as it is laid
             // out.
             Replace(c / "Level2.json", "\"kind\": \"item\"", "\"kind\": \"\xff\"");
         },
         "Level2.json: line 9, column 15: bad JSON: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\\xff'"},
        {"a link in a loop",
         [](const std::filesystem::path& c) {
             std::filesystem::create_symlink("loop.json", c / "loop.json");
         },
         "loop.json: cannot be read: Too many levels of symbolic links"},
        {"more obstacles than a course may hold",
         [&](const std::filesystem::path& c) {
             // The 17 obstacles go in front of the course's own objects, at indexes 0 to 16, so
             // objects[16] is the first one over the limit of 16.
             std::string obstacles;
             for (int i = 0; i < 17; ++i)
                 obstacles += R"({"kind": "obstacle", "obstacle": "Spin", "position": [0, 0, 50]}, )";
             Replace(c / "Level5.json", "\"objects\": [", "\"objects\": [" + obstacles);
         },
         "Level5.json: objects[16]: one \"obstacle\" too many: a course holds at most 16 of them"},
        {"more objects than a course may hold",
         [&](const std::filesystem::path& c) {
             // The 220 in the message is these 200 props and the 20 objects Level5.json already
             // has; adding or removing an object there changes the number.
             std::string props;
             for (int i = 0; i < 200; ++i)
                 props += R"({"kind": "prop", "shape": "cube", "position": [0, 0, 50], "size": [1, 1, 1]}, )";
             Replace(c / "Level5.json", "\"objects\": [", "\"objects\": [" + props);
         },
         "Level5.json: objects: 220 objects; a course holds at most 192"},
        {"a file over 1 MiB",
         [&](const std::filesystem::path& c) {
             // Spaces between JSON tokens mean nothing, so the size is the only fault. The
             // expected number is worked out from the real file plus 1048576.
             Replace(c / "Level6.json", "\"objects\"", std::string(1 << 20, ' ') + "\"objects\"");
         },
         "Level6.json: the file holds " +
             std::to_string(std::filesystem::file_size("assets/courses/Level6.json") + (1 << 20)) +
             " bytes; a course file is at most 1048576 bytes (1 MiB)"},
        {"nesting no course has",
         [&](const std::filesystem::path& c) {
             // The root object, the objects array, the object and its position array are the four
             // levels allowed; the first extra bracket is the fifth, and so position[0] is named.
             Replace(c / "Level7.json", "[-2, -1, 4]", "[[[[[[-2]]]]], -1, 4]");
         },
         "Level7.json: objects[0].position[0]: nested deeper than a course is (4 levels of arrays and "
         "objects at most)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Copying the courses again would restore changed files but not take away the added
        // loop.json, which would then be reported in later cases too.
        std::filesystem::remove_all(dir.Path() / "courses");
        const Outcome o = Run({"--check-courses", Courses(c.change)});
        EXPECT_EQ(o.code, 1) << o.err;
        EXPECT_EQ(o.out.rfind(c.line, 0), 0u) << o.out;
        // The first newline must be the last character, so there is exactly one line.
        EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << "one line: " << o.out;
        // The final newline is left out since it is itself below 0x20. Without the cast, bytes
        // from 0x80 up would be negative where char is signed and fail.
        for (const char ch : o.out.substr(0, o.out.size() - 1))
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << o.out;
    }
}
