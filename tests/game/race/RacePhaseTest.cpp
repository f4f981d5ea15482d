/*
 * Steps a real race one frame at a time, noting the phase after each frame, and checks the order
 * of phases against the game events that open them. The notes gather in one list, which a test
 * seeds with the phase at level start and then fills by playing strokes and waits through the
 * frame-recording helpers. Frames run through the base class's own helpers leave no note, so a
 * phase that passes inside them is missed.
 */
#include "RaceFlow.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/SA.h"

using StandardAssets::SA;

namespace {
const char* Name(RacePhase p)
{
    switch (p)
    {
    case RacePhase::Drawing:
        return "drawing";
    case RacePhase::RunOut:
        return "run-out";
    case RacePhase::Countdown:
        return "countdown";
    case RacePhase::Racing:
        return "racing";
    case RacePhase::Flying:
        return "flying";
    case RacePhase::Ended:
        return "ended";
    }
    // Reached only by a value outside the enumerators; it shows up as an odd entry in the phase
    // list instead of ending the function without a result.
    return "?";
}
} // namespace

// Plays a level frame by frame and writes down each phase the race reports, with the game events of the
// frame it began in.
class RacePhases : public RaceFlow
{
protected:
    struct Change
    {
        std::string phase;
        std::string events; // the events of that frame, by name
    };
    std::vector<Change> changes;

    void Frame()
    {
        // Taken before the frame runs, so that the lines from this index on are exactly those the
        // frame added.
        const size_t before = engine::EventLog::Recorded().size();
        Run(1);
        const std::string phase = Name(GameManager::scr->Phase());
        // Only the latest entry is compared: a phase that came back after another would be listed
        // again and fail the order checks.
        if (!changes.empty() && changes.back().phase == phase)
            return;
        std::string events;
        const std::vector<std::string>& lines = engine::EventLog::Recorded();
        for (size_t i = before; i < lines.size(); ++i)
        {
            // The 9 is the length of "event":" with its quotes, so the name starts there and runs
            // to the next quote. A countdown line whose text is GO! becomes "countdown(GO!)".
            const size_t at = lines[i].find("\"event\":\"") + 9;
            events += (events.empty() ? "" : " ") + lines[i].substr(at, lines[i].find('"', at) - at);
            if (lines[i].find("\"text\":\"GO!\"") != std::string::npos)
                events += "(GO!)";
        }
        changes.push_back({phase, events});
    }
    void FrameStroke(glm::vec2 from, glm::vec2 to, int frames, int hold)
    {
        headless->Press(from);
        for (int f = 1; f <= frames; ++f)
        {
            // Counting from 1 puts the last move exactly on the target: with 90 frames the steps
            // are 1/90 to 90/90 of the way.
            headless->Move(from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames)));
            Frame();
        }
        for (int f = 0; f < hold; ++f)
            Frame();
        headless->Release(to);
        Frame();
    }
    bool FramesUntil(const std::function<bool()>& done, int most)
    {
        for (int f = 0; f < most; ++f)
        {
            if (done())
                return true;
            Frame();
        }
        // Asked once more after the last frame, so a condition met by frame number `most` still
        // counts.
        return done();
    }
    std::vector<std::string> Phases() const
    {
        std::vector<std::string> out;
        for (const Change& c : changes)
            out.push_back(c.phase);
        return out;
    }
    std::string EventsOf(const char* phase) const
    {
        for (const Change& c : changes)
            if (c.phase == phase)
                return c.events;
        // Matches no event name, so a search in it fails and the message tells that the phase did
        // not occur.
        return "(never)";
    }
};

// One answer to "where does the race stand?": each phase begins in the frame of the event that opens it.
TEST_F(RacePhases, AWonLevelGoesThroughEveryPhaseInOrder)
{
    Boot(0);
    StartLevel();
    // StartLevel's frames are not noted, so the opening phase is entered by hand, with no events.
    changes.push_back({Name(GameManager::scr->Phase()), ""});
    FrameStroke({360, 100}, {330, 1150}, 90, 10);
    FrameStroke({360, 100}, {390, 1150}, 90, 10);
    FrameStroke({360, 100}, {360, 700}, 60, 10);
    // Both are needed: the countdown is also off before it has begun, while the road is still
    // being drawn.
    ASSERT_TRUE(FramesUntil([&] { return !CountdownScript::scr->IsCountdown() && MyRoad().IsEnd(); }, 900));
    // Held down to the end of the level, as the throttle; no release follows.
    headless->Press({360, 400});
    ASSERT_TRUE(FramesUntil([&] { return SA::Hide::isGame == false; }, 2400));
    Frame();

    EXPECT_EQ(Phases(),
              (std::vector<std::string>{"drawing", "run-out", "countdown", "racing", "flying", "ended"}));
    EXPECT_EQ(changes[0].events, "");
    EXPECT_NE(EventsOf("countdown").find("draw_done"), std::string::npos) << EventsOf("countdown");
    EXPECT_NE(EventsOf("racing").find("countdown(GO!)"), std::string::npos) << EventsOf("racing");
    EXPECT_NE(EventsOf("flying").find("end_crossed"), std::string::npos) << EventsOf("flying");
    EXPECT_NE(EventsOf("ended").find("level_end"), std::string::npos) << EventsOf("ended");
    EXPECT_EQ(GameManager::scr->Reached(), RacePhase::Flying) << "the end keeps how far the race came";
}

TEST_F(RacePhases, InkRunningOutEndsTheLevelFromTheDrawing)
{
    Boot(1, TestCourse({}, 150.0f)); // nothing but air before the end
    StartLevel();
    changes.push_back({Name(GameManager::scr->Phase()), ""});
    // Each stroke takes 221 frames (200 moving, 20 held, 1 after release) and is played out even
    // if the level ends midway.
    for (int i = 0; i < 3 && SA::Hide::isGame; ++i)
        FrameStroke({360, 50}, {360, 1250}, 200, 20);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"drawing", "ended"}));
    EXPECT_NE(EventsOf("ended").find("ink_out"), std::string::npos) << EventsOf("ended");
    EXPECT_EQ(GameManager::scr->Reached(), RacePhase::Drawing);
}

// The player's racer gone in the middle of the race: every hook that follows it ends there and says so,
// the camera goes without it and says so once, and the race around it goes on.
TEST_F(RacePhases, ARaceWithoutThePlayersRacerLogsAndGoesOn)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    Run(30);
    // Opened just before the racer is destroyed, so the counts below leave out earlier messages.
    engine::LogCapture capture;
    FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    const float from = other.GetPosition().z;
    engine::Destroy(Me().Object());
    Run(60);
    EXPECT_FALSE(GameManager::scr->GetPlayerMe());
    EXPECT_GT(other.GetPosition().z, from + 1.0f) << "the opponent drives on";
    EXPECT_GT(capture.CountContaining(engine::LogLevel::Error, "the referenced object has been destroyed"),
              0);
    // Exactly one over 60 frames: a warning repeated every frame would fail here.
    EXPECT_EQ(
        capture.Count(engine::LogLevel::Warning, "CameraStep on Main Camera: the player's racer is missing"),
        1);
}
