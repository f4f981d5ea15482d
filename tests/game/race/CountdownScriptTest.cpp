#include "RaceFixture.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/race/CountdownScript.h"
#include "game/race/SoundManager.h"

namespace {

// The countdown as the game screen carries it, and a sound manager with a clip for every type.
struct Countdown
{
    CountdownScript* script = nullptr;
    engine::Text* text = nullptr;
};

Countdown BuildCountdown(engine::Scene& scene, engine::Color color)
{
    scene.BeginBuild();
    auto& manager = scene.Create("SoundManager").Add<SoundManager>();
    for (int i = 0; i < 6; ++i)
    {
        SoundManager::Sounds entry;
        entry.sound = static_cast<SoundManager::SoundType>(i);
        entry.audioClip = {engine::SoundSynth::Silence("clip", 0.05f)};
        manager.sounds.push_back(entry);
    }
    engine::SceneObject& root = scene.Create("Countdown");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState(0, "bounce", nullptr);
    root.Add<engine::Animator>(controller);
    Countdown c;
    c.text = &scene.Create("Number", root).Add<engine::Text>();
    c.text->color = color;
    c.script = &root.Add<CountdownScript>();
    scene.EndBuild();
    return c;
}

} // namespace

class CountdownTest : public RaceFixture
{
protected:
    CountdownTest() : c(BuildCountdown(Scene(), engine::Color(1, 0.8f, 0, 1)))
    {
        Run(10); // past the sound manager's first block
        engine::EventLog::ClearRecorded();
    }
    // Runs frames until the shown text changes or `limit` frames ran; returns the frames run.
    int FramesUntilTextChanges(int limit = 200)
    {
        const std::string before = c.text->text;
        for (int n = 1; n <= limit; ++n)
        {
            Run(1);
            if (c.text->text != before)
                return n;
        }
        return -1;
    }
    static int Count(const std::vector<std::string>& sounds, const std::string& type)
    {
        int n = 0;
        for (const std::string& line : sounds)
            n += line.find("\"type\":\"" + type + "\"") != std::string::npos ? 1 : 0;
        return n;
    }
    Countdown c;
};

TEST_F(CountdownTest, CountsThreeTwoOneGoEveryThreeQuartersOfASecond)
{
    int listenerRuns = 0;
    CountdownScript::scr->goEvent.AddListener([&] { ++listenerRuns; });
    CountdownScript::scr->StartCountdown();
    EXPECT_EQ(c.text->text, "3");
    EXPECT_TRUE(Events("sound").empty()); // the "3" is silent

    // Each tick comes on the first frame at or past its time: 45 frames of 1/60 s make 0.75 s (give or
    // take the last float bit, so 45 or 46).
    const char* shown[] = {"2", "1", "GO!"};
    for (const char* expected : shown)
    {
        SCOPED_TRACE(expected);
        const int frames = FramesUntilTextChanges();
        EXPECT_GE(frames, 45);
        EXPECT_LE(frames, 46);
        EXPECT_EQ(c.text->text, expected);
    }
    const std::vector<std::string> sounds = Events("sound");
    EXPECT_EQ(Count(sounds, "Countdown"), 2);
    EXPECT_EQ(Count(sounds, "GO"), 1);
    EXPECT_EQ(listenerRuns, 1);
    EXPECT_FALSE(CountdownScript::scr->IsCountdown());

    // The text holds 0.75 s, then fades out in a sixth of a second and stays at alpha 0.
    Run(40);
    EXPECT_FLOAT_EQ(c.text->color.a, 1.0f);
    Run(20);
    EXPECT_FLOAT_EQ(c.text->color.a, 0.0f);
    EXPECT_EQ(c.text->text, "GO!");
    EXPECT_FALSE(CountdownScript::scr->IsFading());
}

TEST_F(CountdownTest, ALongFrameMovesOneTickOnly)
{
    CountdownScript::scr->StartCountdown();
    Engine().time.maximumDeltaTime = 5.0f;
    headless->GetPlatform().frameSeconds = 2.0;
    Run(1);
    EXPECT_EQ(c.text->text, "2");
    EXPECT_EQ(CountdownScript::scr->Number(), 2);
}

TEST_F(CountdownTest, AListenerAddedAfterGoWaitsForTheNextGo)
{
    CountdownScript::scr->StartCountdown();
    Run(140);
    ASSERT_EQ(c.text->text, "GO!");
    int late = 0;
    CountdownScript::scr->goEvent.AddListener([&] { ++late; });
    Run(140);
    EXPECT_EQ(late, 0);
    CountdownScript::scr->StartCountdown();
    Run(140);
    EXPECT_EQ(late, 1);
}

TEST_F(CountdownTest, ARestartShowsThreeAgainAndKeepsTheTimeRunUp)
{
    CountdownScript::scr->StartCountdown();
    Run(30); // 0.5 s into the "3"
    CountdownScript::scr->StartCountdown();
    EXPECT_EQ(c.text->text, "3");
    const int frames = FramesUntilTextChanges();
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
}

TEST_F(CountdownTest, ARestartAfterGoCancelsThePendingFadeAndStopsARunningOne)
{
    struct Case
    {
        const char* name;
        int framesAfterGo; // when the restart comes
    };
    const Case cases[] = {{"during the hold after GO!", 20}, {"during the fade", 48}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CountdownScript::scr->StartCountdown();
        while (c.text->text != "GO!")
            Run(1);
        Run(k.framesAfterGo);
        CountdownScript::scr->StartCountdown();
        EXPECT_FALSE(CountdownScript::scr->IsFading());
        EXPECT_FLOAT_EQ(c.text->color.a, 1.0f);
        Run(30); // past the old StartFade: it finds a countdown running and does nothing
        EXPECT_FALSE(CountdownScript::scr->IsFading());
        EXPECT_FLOAT_EQ(c.text->color.a, 1.0f);
        EXPECT_EQ(c.text->text, "3");
        Run(200);
    }
}

TEST(CountdownFade, StartsFromTheStartColoursAlpha)
{
    StandardAssets::ResetProcessStatics();
    engine::HeadlessEngine headless;
    Countdown c = BuildCountdown(headless.ActiveScene(), engine::Color(1, 1, 1, 0.6f));
    headless.RunFrames(10);
    CountdownScript::scr->StartCountdown();
    EXPECT_FLOAT_EQ(c.text->color.a, 0.6f);
    ASSERT_TRUE(headless.RunUntil([&] { return CountdownScript::scr->IsFading(); }, 300));
    headless.RunFrames(1);
    // 0.6 at 6 per second: a tenth of the way per frame, gone within a tenth of a second.
    EXPECT_NEAR(c.text->color.a, 0.5f, 0.01f);
    headless.RunFrames(6);
    EXPECT_FLOAT_EQ(c.text->color.a, 0.0f);
    StandardAssets::ResetProcessStatics();
}
