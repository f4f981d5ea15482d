/*
 * Tests input recordings at two levels: the loader is called directly on malformed files, and the
 * game itself is run with command-line options and judged by its exit code, its output and the
 * files it leaves. The usual path is a scripted or live run that writes a recording and an event
 * log, then a headless replay whose log must equal the first one byte for byte. Exit code 0 stands
 * for success, 1 for a run that failed or came out differently, 2 for a bad option value. Later
 * runs in a test read files written by earlier ones, so the order of the runs matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>

#include "GameRun.h"
#include "app/InputRecord.h"

namespace {
using gamerun::Outcome;
using gamerun::ReadText;

// Each file name goes through File(), so a name used twice in one test means the same file, which
// is how one run hands its output to the next.
class PlayTools : public gamerun::GameRun
{
protected:
    // A scripted player: waits for the menu, taps to start, draws a stroke upwards, lets go.
    std::string WriteScript(const std::string& name, int frames) const
    {
        // The stream is closed when the function returns, so the caller gets the path of a
        // complete file.
        std::ofstream out(File(name));
        // Header and frames are spelled exactly as the recorder spells them, down to the digits of
        // the frame time, because a test compares a re-recording with this text byte for byte.
        out << R"({"format":"velkoris-input","version":1,"seed":3,"edition":"ardune","save":null})"
            << "\n";
        // The script needs more than 160 frames to include the end of the stroke; the callers use
        // 240.
        for (int f = 0; f < frames; ++f)
        {
            // The pointer goes down twice: at frame 80 for the tap and at frame 100 for the
            // stroke.
            const bool down = f == 80 || f == 100;
            // Held is already set on the frame of the press and is off again on the frame of the
            // release, so the tap is held for frames 80 and 81 and released on 82.
            const bool held = (f >= 80 && f <= 81) || (f >= 100 && f < 160);
            const bool up = f == 82 || f == 160;
            // The stroke climbs 6 units a frame: 300 at frame 100, 480 at frame 130, 660 at frame
            // 160. Frame 160 is included so that the release happens at the top; from 161 on the
            // pointer is back at 300, no longer held.
            const float y = 300.0f + (f >= 100 && f <= 160 ? 6.0f * static_cast<float>(f - 100) : 0.0f);
            // The stream prints the bools as 0 and 1, the only values the loader takes for pointer
            // flags. The screen size goes with frame 0 because a recording without it on the first
            // frame is refused.
            out << "{\"dt\":0.016666666666666666,\"p\":[" << down << "," << held << "," << up << ",360," << y
                << "]" << (f == 0 ? ",\"s\":[720,1280,160]" : "") << "}\n";
        }
        return File(name);
    }
};

// Gives the last line that has text, without its line break; trailing line breaks are skipped
// first. For "a\nbc\n" end is 3 and start is 1, so two characters from position 2 are taken: "bc".
// With no line break before it the whole line from position 0 is taken, and an empty text gives an
// empty string, since the length wraps round to 0.
std::string LastLine(const std::string& text)
{
    const size_t end = text.find_last_not_of('\n');
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

} // namespace

TEST_F(PlayTools, ABrokenOrForeignRecordingIsAnErrorNamingTheFileAndLine)
{
    // Header and frame are valid on their own, so a case built from them fails only through what
    // it adds, and the line number in its message follows from how many good lines come first.
    const std::string header = R"({"format":"velkoris-input","version":1,"seed":1,"edition":"","save":null})";
    const std::string frame = R"({"dt":0.016666666666666666,"p":[0,0,0,1,2],"s":[720,1280,160]})";
    struct Case
    {
        const char* what;
        std::string text;
        // Compared only as the beginning of the message, so an entry may stop early, as the one
        // for the key code does before the upper limit.
        const char* message; // after "<file>"
    };
    const Case cases[] = {
        {"empty", "", ": empty, not a VELKORIS input recording"},
        {"an event log", R"({"frame":0,"time":0.0000,"event":"scene_loaded"})",
         " line 1: not a VELKORIS input recording"},
        {"a PNG", "\x89PNG\r\n\x1a\n", " line 1: not a VELKORIS input recording (not a JSON line)"},
        {"a newer version", R"({"format":"velkoris-input","version":2,"seed":1,"edition":"","save":null})",
         " line 1: recording version 2; this build reads version 1"},
        {"no seed", R"({"format":"velkoris-input","version":1,"edition":"","save":null})",
         " line 1: \"seed\" is missing"},
        {"an edition that is no name",
         R"({"format":"velkoris-input","version":1,"seed":1,"edition":"\u001b[31m","save":null})",
         " line 1: \"edition\" must be empty or the name of an edition"},
        {"an unknown field with a line break in its name",
         header + "\n" + R"({"dt":0.1,"p":[0,0,0,1,2],"a\nb":1})", " line 2: unknown field \"a\\nb\""},
        {"a negative level",
         R"({"format":"velkoris-input","version":1,"seed":1,"edition":"","level":-1,"save":null})",
         " line 1: \"level\" must be a whole number from 0 to 2147483646"},
        {"bad save bytes", R"({"format":"velkoris-input","version":1,"seed":1,"edition":"","save":"0g"})",
         " line 1: \"save\" must be null or the file's bytes in hexadecimal"},
        {"a line cut in the middle of the file", header + "\n" + frame + "\n{\"dt\":0.01\n" + frame,
         " line 3: not a JSON object"},
        {"negative frame time", header + "\n" + R"({"dt":-1,"p":[0,0,0,1,2],"s":[720,1280,160]})",
         " line 2: \"dt\" must be a number of at least 0"},
        {"frame time as text", header + "\n" + R"({"dt":"fast","p":[0,0,0,1,2],"s":[720,1280,160]})",
         " line 2: \"dt\" must be a number"},
        {"no screen on the first frame", header + "\n" + R"({"dt":0.1,"p":[0,0,0,1,2]})",
         " line 2: the first frame has no screen size \"s\""},
        {"a pointer flag of 2", header + "\n" + frame + "\n" + R"({"dt":0.1,"p":[2,0,0,1,2]})",
         " line 3: pointer down must be a whole number from 0 to 1"},
        {"a short pointer", header + "\n" + R"({"dt":0.1,"p":[0,0,0],"s":[720,1280,160]})",
         " line 2: \"p\" (down, held, up, x, y) must be a list of 5 values"},
        {"an unknown key code",
         header + "\n" + R"({"dt":0.1,"p":[0,0,0,1,2],"s":[720,1280,160],"k":[[9999],[],[]]})",
         " line 2: a key in keys down must be a whole number from 1 to"},
        {"an unknown field", header + "\n" + R"({"dt":0.1,"p":[0,0,0,1,2],"s":[720,1280,160],"x":1})",
         " line 2: unknown field \"x\""},
        {"a wrong frame count at the end",
         header + "\n" + frame + "\n" + R"({"end":{"frames":5,"hash":"0000000000000000"}})",
         " line 3: the end line counts 5 frames, the file holds 1"},
        {"lines after the end",
         header + "\n" + R"({"end":{"frames":0,"hash":"0000000000000000"}})" + "\n" + frame,
         " line 3: more lines after the end line"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = File("broken.jsonl");
        // The temporary stream is closed at the end of this statement, before Load opens the file.
        // Binary mode keeps bytes such as those of the PNG case as they are, and truncation
        // matters because each case reuses the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        auto got = app::InputRecord::Load(path);
        // Load gives either a recording or an error text; the assertion stops the test here
        // because std::get on the wrong alternative would throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(got));
        EXPECT_EQ(std::get<std::string>(got).rfind(path + c.message, 0), 0u) << std::get<std::string>(got);
    }

    // A file without line breaks is refused after one overlong line, not read whole.
    auto endless = app::InputRecord::Load("/dev/zero");
    ASSERT_TRUE(std::holds_alternative<std::string>(endless));
    EXPECT_EQ(std::get<std::string>(endless), "/dev/zero line 1: line longer than 65536 bytes");

    // On the command line: one line naming the file, exit code 2 as for any bad value, and no game run.
    std::ofstream(File("broken.jsonl"), std::ios::trunc) << header << "\n" << frame << "\n{\"dt\":0.01\n";
    // The whole error output is compared, so a second line of any kind would fail the test.
    const Outcome o = Run({"--headless", "--replay", File("broken.jsonl")});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, "velkoris: " + File("broken.jsonl") + " line 3: not a JSON object\n");
    EXPECT_EQ(Run({"--headless", "--replay", File("missing.jsonl")}).code, 2);
    EXPECT_EQ(Run({"--headless", "--replay", dir.String()}).code, 2);
}

TEST_F(PlayTools, AHeadlessRunRecordedAndReplayedGivesTheSameEventLogAndStateHash)
{
    const std::string script = WriteScript("script.jsonl", 240);
    // Playing the script while recording it: the recording holds the same frames and a final hash.
    Outcome o =
        Run({"--headless", "--replay", script, "--record", File("a.rec"), "--log-events", File("a.log")});
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string recording = ReadText(File("a.rec"));
    const std::string scriptText = ReadText(script);
    // Only the beginning is compared, as the recording has one line more than the script: the end
    // line with frame count and hash.
    EXPECT_EQ(recording.substr(0, scriptText.size()), scriptText) << "re-recording a replay changes nothing";
    // The hash value is left open, so a change to the game's rules does not break this test; the
    // replay below checks the hash itself.
    EXPECT_EQ(LastLine(recording).rfind("{\"end\":{\"frames\":240,\"hash\":\"", 0), 0u);

    o = Run({"--headless", "--replay", File("a.rec"), "--log-events", File("b.log")});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("matches the recording (240 frames"), std::string::npos) << o.err;
    const std::string log = ReadText(File("a.log"));
    // Without this, two logs in which nothing happened would also count as equal.
    EXPECT_NE(log.find("\"event\":\"level_start\""), std::string::npos)
        << "the scripted tap started the level";
    EXPECT_EQ(ReadText(File("b.log")), log);

    // The event log also goes to standard output, line for line.
    o = Run({"--headless", "--replay", File("a.rec"), "--log-events", "-"});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, log);

    // A replay that comes out differently is reported, not passed over.
    std::string tampered = recording;
    // Searches from the back to reach the end line; 8 is the length of "hash":" with its quotes
    // and colon, so the index lands on the first digit of the hash.
    const size_t hashAt = tampered.rfind("\"hash\":\"") + 8;
    // Swapping one digit for another keeps the file well formed, so it loads and plays, and the
    // run fails with 1 for the differing result, not with 2 for an unreadable file.
    tampered[hashAt] = tampered[hashAt] == '0' ? '1' : '0';
    std::ofstream(File("tampered.rec"), std::ios::binary) << tampered;
    o = Run({"--headless", "--replay", File("tampered.rec")});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("came out differently"), std::string::npos) << o.err;
}

TEST_F(PlayTools, AWindowRunRecordedAndReplayedHeadlessGivesTheSameEventLogAndStateHash)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (./test.sh starts a virtual one)";
    Outcome o = Run({"--frames", "150", "--record", File("w.rec"), "--log-events", File("w.log"),
                     "--data-dir", File("data")},
                    true);
    // Has to come before the exit code is checked, or a build that cannot open a window would fail
    // here instead of being skipped.
    if (gamerun::NoWindowHere(o))
        GTEST_SKIP() << o.err;
    ASSERT_EQ(o.code, 0) << o.err;
    o = Run({"--headless", "--replay", File("w.rec"), "--log-events", File("h.log")});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("matches the recording (150 frames"), std::string::npos) << o.err;
    EXPECT_EQ(ReadText(File("h.log")), ReadText(File("w.log")));
}

// --level is part of what a recording starts from: the replay starts at the same level.
TEST_F(PlayTools, ARecordingKeepsTheStartLevel)
{
    Outcome o = Run({"--headless", "--frames", "90", "--level", "4", "--data-dir", File("d"), "--record",
                     File("l.rec"), "--log-events", File("l.log")});
    ASSERT_EQ(o.code, 0) << o.err;
    // The comma after the 4 pins the whole number; without it a level of 40 would match too.
    EXPECT_NE(ReadText(File("l.rec")).find(",\"level\":4,"), std::string::npos);
    // No --level here, so the level can only come from the recording.
    o = Run({"--headless", "--replay", File("l.rec"), "--log-events", File("m.log")});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("matches the recording (90 frames"), std::string::npos) << o.err;
    EXPECT_NE(ReadText(File("m.log")).find("\"level\":4"), std::string::npos);
    EXPECT_EQ(ReadText(File("m.log")), ReadText(File("l.log")));
}

// Output that could not be written is a failure, not a success with nothing in it.
TEST_F(PlayTools, OutputThatCannotBeWrittenFailsTheRun)
{
    // /dev/full can be opened but refuses every write for lack of space, so the error appears only
    // when data is written out, not at opening.
    Outcome o = Run({"--headless", "--frames", "3", "--log-events", "/dev/full", "--data-dir", File("d")});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("cannot write the event log \"/dev/full\""), std::string::npos) << o.err;
    o = Run({"--headless", "--frames", "3", "--record", "/dev/full", "--data-dir", File("d")});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("cannot write the recording \"/dev/full\""), std::string::npos) << o.err;
    // The headless checks above have already run by now; a failure among them still counts
    // although the test ends with a skip.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "the screenshot needs a display";
    o = Run({"--frames", "3", "--screenshot", "/dev/full", "--data-dir", File("d")}, true);
    if (o.err.find("no window back end") != std::string::npos)
        GTEST_SKIP() << o.err;
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("/dev/full: cannot write the PNG file"), std::string::npos) << o.err;
}

TEST_F(PlayTools, AFolderNamedLikeTheSaveFileIsReportedAndStartUpFinishes)
{
    // Creates the data folder "d" as well, and puts a folder exactly where the save file would be.
    std::filesystem::create_directories(dir.Path() / "d" / "data.dat");
    const Outcome o =
        Run({"--headless", "--frames", "120", "--data-dir", File("d"), "--log-events", File("e.log")});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("data.dat is a folder, not a save file"), std::string::npos) << o.err;
    EXPECT_NE(ReadText(File("e.log")).find("\"event\":\"scene_loaded\",\"index\":1"), std::string::npos)
        << "the loading screen went on to the game";
    // The folder must still be there: the game may not delete or replace it to make room for a
    // save.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "d" / "data.dat"));
}

TEST_F(PlayTools, LevelStartsAtTheGivenIndexAndIsSavedAsUsual)
{
    const Outcome first = Run(
        {"--headless", "--frames", "60", "--level", "5", "--data-dir", File("data"), "--log-events", "-"});
    ASSERT_EQ(first.code, 0) << first.err;
    // Levels count from 0 and the course in the log is one higher, so --level 5 is logged as
    // course 6.
    EXPECT_NE(first.out.find("\"event\":\"race_start\",\"level\":5,\"course\":6,\"racers\":4"),
              std::string::npos)
        << first.out;
    // The next start without --level finds it in the save file.
    const Outcome second =
        Run({"--headless", "--frames", "60", "--data-dir", File("data"), "--log-events", "-"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("\"race_start\",\"level\":5,"), std::string::npos) << second.out;

    const Outcome bad = Run({"--headless", "--frames", "60", "--level", "x"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--level"), std::string::npos) << bad.err;
}

// Replays side by side each play on a save file of their own, in a folder made for them and removed
// after (under node every process has the same process id, so the id cannot tell their folders apart).
TEST_F(PlayTools, ReplaysSideBySideKeepTheirOwnSaveFolders)
{
    const std::string script = WriteScript("script.jsonl", 240);
    // The recording made here ends with a hash, so each replay below checks itself and its exit
    // code alone tells whether it was disturbed.
    ASSERT_EQ(Run({"--headless", "--replay", script, "--record", File("a.rec")}).code, 0);
    const std::string command = "env -u DISPLAY SDL_VIDEODRIVER=dummy " + gamerun::Quote(VELKORIS_EXE) +
                                " --headless --replay " + gamerun::Quote(File("a.rec"));
    // One shell starts the four at once and waits for them all.
    std::string all;
    // Each run writes its exit code to a file of its own, because a plain "wait" returns 0
    // whatever the background runs returned.
    for (int i = 0; i < 4; ++i)
        all += "(" + command + " >/dev/null 2>" + gamerun::Quote(File(std::to_string(i) + ".err")) +
               "; echo $? >" + gamerun::Quote(File(std::to_string(i) + ".code")) + ") & ";
    // The command is quoted a second time as a whole, so the paths already quoted inside it reach
    // the inner shell intact. A result of 0 only says that the shell got through; how the replays
    // went is read from the files.
    ASSERT_EQ(std::system(("sh -c " + gamerun::Quote(all + "wait")).c_str()), 0);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // The line break comes from echo; the replay's error output is shown if the code differs.
        EXPECT_EQ(gamerun::ReadText(File(std::to_string(i) + ".code")), "0\n")
            << gamerun::ReadText(File(std::to_string(i) + ".err"));
    }
}
