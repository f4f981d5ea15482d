#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "game/shell/DataSerializer.h"

// The same seed and the same input give the same game: the same event log and the same state hash on
// every run, headless and in the window. A scripted player plays levels 1, 3 (four racers) and 12 from a
// save file that stands at that level; the runs are compared with each other and with runs on another
// seed, which must come out differently.
namespace {
using gamerun::Outcome;
using gamerun::ReadText;

constexpr int levelFrames = 1700; // 28 s: the menu, the drawing, the countdown, the race, the win
constexpr int windowFrames = 360; // the window runs in real time: the menu and the drawing

std::string Hex(const std::vector<uint8_t>& bytes)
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

// The last line of a recording: {"end":{"frames":N,"hash":"..."}}.
std::string EndLine(const std::string& recording)
{
    const size_t at = recording.rfind("{\"end\"");
    return at == std::string::npos ? "" : recording.substr(at);
}

class LevelDeterminism : public gamerun::GameRun
{
protected:
    // A player at level `level` (1 to 12): taps the menu to start, draws the road in four strokes up the
    // screen, each with a small wave, then holds the pointer down from before "GO!" to near the end.
    std::string WriteScript(const std::string& name, int level, uint64_t seed, int frames = levelFrames) const
    {
        StandardAssets::Data save;
        save.currentLevel = level - 1;
        save.soundOn = true;
        save.hapticOn = true;
        std::ofstream out(File(name));
        out << R"({"format":"velkoris-input","version":1,"seed":)" << seed << R"(,"edition":"","save":")"
            << Hex(StandardAssets::DataSerializer::Serialize(save)) << "\"}\n";
        constexpr int drawFrom = 110, strokeFrames = 50, strokeGap = 6, strokes = 4;
        constexpr int drawTo = drawFrom + strokes * (strokeFrames + strokeGap);
        constexpr int holdFrom = drawTo + 150;
        const int holdTo = frames - 60;
        for (int f = 0; f < frames; ++f)
        {
            bool pressed = false; // the pointer is down in this frame's span: from its down to its up
            int k = 0;            // frames since the press went down
            int length = 0;       // frames from its down to its up
            float x = 360.0f, y = 640.0f;
            if (f >= 80 && f <= 82) // the tap on the menu
            {
                pressed = true;
                k = f - 80;
                length = 2;
            }
            else if (f >= drawFrom && f < drawTo &&
                     (f - drawFrom) % (strokeFrames + strokeGap) <= strokeFrames)
            {
                pressed = true;
                k = (f - drawFrom) % (strokeFrames + strokeGap);
                length = strokeFrames;
                const float t = static_cast<float>(k) / strokeFrames;
                x = 360.0f + 80.0f * (t < 0.5f ? t : 1.0f - t);
                y = 200.0f + 900.0f * t;
            }
            else if (f >= holdFrom && f <= holdTo)
            {
                pressed = true;
                k = f - holdFrom;
                length = holdTo - holdFrom;
            }
            const bool up = pressed && k == length;
            const bool down = pressed && k == 0;
            const bool held = pressed && !up;
            out << "{\"dt\":0.016666666666666666,\"p\":[" << down << "," << held << "," << up << "," << x
                << "," << y << "]" << (f == 0 ? ",\"s\":[720,1280,160]" : "") << "}\n";
        }
        return File(name);
    }

    struct Played
    {
        std::string log;
        std::string end; // the recording's end line: frame count and state hash
    };

    // Plays a script headless, recording it again; the recording's end holds the state hash.
    Played PlayHeadless(const std::string& script, const std::string& tag) const
    {
        const Outcome o = Run({"--headless", "--replay", script, "--record", File(tag + ".rec"),
                               "--log-events", File(tag + ".log")});
        EXPECT_EQ(o.code, 0) << o.err;
        return {ReadText(File(tag + ".log")), EndLine(ReadText(File(tag + ".rec")))};
    }
};

} // namespace

TEST_F(LevelDeterminism, LevelsOneThreeAndTwelvePlayTheSameTwiceAndDifferentlyWithAnotherSeed)
{
    for (const int level : {1, 3, 12})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string prefix = "level" + std::to_string(level);
        const std::string script = WriteScript(prefix + ".jsonl", level, 3);
        const Played first = PlayHeadless(script, prefix + "-a");
        const Played second = PlayHeadless(script, prefix + "-b");
        ASSERT_NE(first.end, "") << "the run ended with a state hash";
        EXPECT_NE(first.log.find("\"event\":\"level_start\",\"level\":" + std::to_string(level - 1)),
                  std::string::npos)
            << "the scripted tap started level " << level << "\n"
            << first.log;
        for (const char* played : {"\"event\":\"race_start\"", "\"event\":\"draw_done\"", "\"text\":\"GO!\"",
                                   "\"event\":\"end_crossed\"", "\"event\":\"level_end\""})
            EXPECT_NE(first.log.find(played), std::string::npos)
                << "the level was played to its end: " << played << " is missing\n"
                << first.log;
        EXPECT_EQ(second.log, first.log);
        EXPECT_EQ(second.end, first.end);

        const Played otherSeed = PlayHeadless(WriteScript(prefix + "-seed.jsonl", level, 4), prefix + "-c");
        // The seed picks the opponents' cars and their roads: the events differ, not only the hash.
        EXPECT_NE(otherSeed.log, first.log)
            << "seed 4 played exactly as seed 3: the seed does not reach the race";
        EXPECT_NE(otherSeed.end, first.end);
    }
}

// A recording replayed in the window plays the same frames as headless: same events, same state hash.
TEST_F(LevelDeterminism, AHeadlessRecordingReplayedInTheWindowComesOutTheSame)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (./test.sh starts a virtual one)";
    const Played headless = PlayHeadless(WriteScript("level3.jsonl", 3, 5, windowFrames), "headless");
    ASSERT_NE(headless.end, "");
    const Outcome o = Run({"--replay", File("headless.rec"), "--log-events", File("window.log")}, true);
    if (gamerun::NoWindowHere(o))
        GTEST_SKIP() << o.err;
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("matches the recording (" + std::to_string(windowFrames) + " frames"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(ReadText(File("window.log")), headless.log);
}
