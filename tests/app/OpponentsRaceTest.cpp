#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/race/CountdownScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlaceScript.h"
#include "game/race/PlayerScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "support/TempDir.h"

// The rivals race: on every course, with the player's car left standing at the start after the drawing,
// every opponent's car that is not lying crashed crosses the course end within 20 s of "GO!", and none
// stands still for more than 3 s unless it waits in a stop volume or lies crashed. The player who then
// sets off finishes behind them: the place on the win panel counts them.
namespace opponentsrace {

constexpr int levels = 12;
constexpr float crossWithin = 20.0f; // s after "GO!"
constexpr float standAtMost = 3.0f;  // s standing still with nothing in the way

struct Rival
{
    float crossedAt = -1.0f; // s after "GO!"; negative: not yet
    float standing = 0.0f;   // s standing still now, with nothing in the way
    float longestStand = 0.0f;
    float standStartedAt = 0.0f;
    int crashes = 0;
    bool wasDead = false;
    float waited = 0.0f; // s inside stop volumes
    bool wasWaiting = false;
    std::string story; // where it crashed (x) and began to wait (w)
};

struct LevelRun
{
    bool wentGo = false;
    std::vector<Rival> rivals;
    std::vector<bool> crashedAtTheEnd; // at crossWithin s after "GO!"
    std::vector<std::string> state;    // where each rival was then
    bool ended = false, won = false;
    int place = 0;
    std::string placeText;
    std::string why; // how the level ended: its last event lines
};

LevelRun RaceLevel(int level, int seed, const testsupport::TempDir& dir)
{
    StandardAssets::ResetProcessStatics();
    StandardAssets::SA::Hide::startLevel = level;
    engine::EventLog::ClearRecorded();
    engine::HeadlessPlatform platform;
    platform.services.dataPath = dir.String();
    LevelRun run;
    app::AutoPlayer bot(platform, app::AutoPlayer::Aim::Dawdle);
    engine::Engine engine(bot, {.seed = static_cast<uint64_t>(seed)});
    content::RegisterContent(engine);
    engine.scenes.LoadNow(0);
    float sinceGo = 0.0f;
    bool go = false;
    for (int frame = 0; frame < 6000 && !run.ended; ++frame)
    {
        engine::RunFrame(engine);
        if (StandardAssets::Values::levelCompleted.has_value())
        {
            run.ended = true;
            run.won = *StandardAssets::Values::levelCompleted;
            run.place = PlaceScript::scr ? PlaceScript::scr->place : 0;
            run.placeText = PlaceScript::scr && PlaceScript::scr->txt ? PlaceScript::scr->txt->text : "";
            const auto& lines = engine::EventLog::Recorded();
            for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); ++i)
                run.why += "\n" + lines[i];
            break;
        }
        GameManager* gm = GameManager::scr;
        if (!gm || !gm->GetPlayerMe())
            continue;
        const auto& players = gm->GetPlayers();
        if (!go)
        {
            go = players.size() > 1 && players[1]->follow->CanMove();
            if (!go)
                continue;
            run.wentGo = true;
            run.rivals.assign(players.size() - 1, Rival{});
        }
        const float dt = engine.time.deltaTime;
        sinceGo += dt;
        for (size_t i = 1; i < players.size(); ++i)
        {
            Rival& r = run.rivals[i - 1];
            const FollowScript& car = *players[i]->follow;
            if (r.crossedAt < 0.0f && players[i]->end)
                r.crossedAt = sinceGo;
            if (r.crossedAt >= 0.0f)
                continue;
            const glm::vec3 at = car.GetPosition();
            const std::string where = "(" + std::to_string(int(at.x)) + "," + std::to_string(int(at.z)) + ")@" +
                                      std::to_string(int(sinceGo * 10.0f) / 10.0f).substr(0, 4);
            if (car.Dead() && !r.wasDead)
                r.story += " x" + where;
            if (car.StopsInside() > 0 && !r.wasWaiting)
                r.story += " w" + where;
            r.wasWaiting = car.StopsInside() > 0;
            r.crashes += car.Dead() && !r.wasDead ? 1 : 0;
            r.wasDead = car.Dead();
            r.waited += car.StopsInside() > 0 ? dt : 0.0f;
            const bool still = car.speedNow < 0.05f;
            const bool excused = car.Dead() || car.StopsInside() > 0;
            if (still && !excused)
            {
                if (r.standing == 0.0f)
                    r.standStartedAt = sinceGo;
                r.standing += dt;
                r.longestStand = std::max(r.longestStand, r.standing);
            }
            else
                r.standing = 0.0f;
        }
        if (run.crashedAtTheEnd.empty() && sinceGo >= crossWithin)
            for (size_t i = 1; i < players.size(); ++i)
            {
                const FollowScript& car = *players[i]->follow;
                run.crashedAtTheEnd.push_back(car.Dead());
                const glm::vec3 p = car.GetPosition();
                run.state.push_back("at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + "), speed " +
                                    std::to_string(car.speedNow) + ", in " + std::to_string(car.StopsInside()) +
                                    " stop volumes");
            }
    }
    StandardAssets::ResetProcessStatics();
    return run;
}

} // namespace opponentsrace

using opponentsrace::crossWithin;
using opponentsrace::standAtMost;

class OpponentsRace : public ::testing::TestWithParam<int>
{
};

TEST_P(OpponentsRace, EveryRivalCrossesTheEndAndADawdlingPlayerFinishesBehindThem)
{
#ifdef VELKORIS_SANITIZED
    GTEST_SKIP() << "twelve whole levels take too long under the sanitizers";
#endif
    const int seed = GetParam();
    for (int level = 0; level < opponentsrace::levels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        testsupport::TempDir dir;
        const opponentsrace::LevelRun run = opponentsrace::RaceLevel(level, seed, dir);
        ASSERT_TRUE(run.wentGo);
        ASSERT_FALSE(run.crashedAtTheEnd.empty()) << "the level ended before the rivals had their 20 s: " << run.why;
        int crossed = 0;
        for (size_t i = 0; i < run.rivals.size(); ++i)
        {
            SCOPED_TRACE("racer " + std::to_string(i + 1));
            const opponentsrace::Rival& r = run.rivals[i];
            if (r.crossedAt >= 0.0f && r.crossedAt <= crossWithin)
                ++crossed;
            if (!run.crashedAtTheEnd[i])
            {
                EXPECT_TRUE(r.crossedAt >= 0.0f && r.crossedAt <= crossWithin)
                    << "crossed the end " << r.crossedAt << " s after \"GO!\"; at 20 s " << run.state[i] << "; crashed " << r.crashes << " times, waited " << r.waited
                    << " s:" << r.story;
            }
            EXPECT_LE(r.longestStand, standAtMost)
                << "stood still with nothing in its way from " << r.standStartedAt << " s after \"GO!\"";
        }
        // The player set off after the rivals had their time: it finishes, behind every one that crossed.
        ASSERT_TRUE(run.ended);
        EXPECT_TRUE(run.won);
        EXPECT_GE(run.place, crossed + 1);
        EXPECT_FALSE(run.placeText.empty());
        EXPECT_GE(crossed, 1) << "the places mean something: some rival is ahead of a dawdler";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OpponentsRace, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });
