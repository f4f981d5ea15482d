#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/Content.h"
#include "game/race/CameraScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "support/TempDir.h"

// The finish as the player sees it, on every course: the bot plays the level; from the first frame of
// the drawing the chase camera never stands inside a piece of the course's scenery (the finish gate, its
// banner, the catch wall and deck, the obstacles, the props), and from the countdown on its view of the
// player's car never runs through the banner. The car leaves the ramp's top in front of the catch wall,
// flies, lands on "EndUp", and after the win comes to rest on the deck, in front of the wall (a car that
// hit the wall high falls some 50 units: it lies still 8 s after the win).
namespace finishview {

struct Piece
{
    std::string name;
    glm::vec3 min, max;
};

bool Inside(const Piece& b, glm::vec3 p)
{
    return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y && p.z > b.min.z && p.z < b.max.z;
}

/// Whether the segment a..b passes through the box (slab test).
bool Crosses(const Piece& box, glm::vec3 a, glm::vec3 b)
{
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(d[k]) < 1e-6f)
        {
            if (a[k] <= box.min[k] || a[k] >= box.max[k])
                return false;
            continue;
        }
        float u = (box.min[k] - a[k]) / d[k], v = (box.max[k] - a[k]) / d[k];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1)
            return false;
    }
    return true;
}

void Collect(const engine::SceneObject& o, std::vector<Piece>& all, std::vector<Piece>& banner, bool inBanner)
{
    const bool bannerHere = inBanner || o.name == "FinishGate";
    if (!o.ActiveInHierarchy())
        return;
    const engine::MeshRenderer* r = o.Get<engine::MeshRenderer>();
    if (o.name == "Obstacle")
    {
        // An obstacle is not scenery: its moving parts and posts crash a car that meets them (and the
        // camera follows a car that drives on through one with its shield). Its standing frame's beam,
        // across the tops of the posts of some kinds, is: the camera rides under it, never through it.
        for (const engine::Transform* kind : o.transform.Children())
            for (const engine::Transform* part : kind->Children())
                if (part->Object().name == "Frame" && part->Object().ActiveInHierarchy())
                    if (const engine::MeshRenderer* frame = part->Object().Get<engine::MeshRenderer>())
                    {
                        const engine::Bounds b = frame->WorldBounds();
                        const float beam = std::max(0.3f, b.size.y * 0.15f);
                        all.push_back({"the top of an obstacle's frame", {b.Min().x, b.Max().y - beam, b.Min().z},
                                       b.Max()});
                    }
        return;
    }
    if (r)
    {
        const engine::Bounds b = r->WorldBounds();
        const Piece p{o.name, b.Min(), b.Max()};
        all.push_back(p);
        if (bannerHere && o.name == "Checker")
            banner.push_back(p);
    }
    for (const engine::Transform* c : o.transform.Children())
        Collect(c->Object(), all, banner, bannerHere);
}

struct Seen
{
    std::vector<std::string> inside;  // frames where the camera stood inside a piece
    std::vector<std::string> blocked; // frames where the banner hid the car
    bool won = false;
    float flight = -1.0f;  // s from leaving the ramp's top to touching "EndUp"
    glm::vec3 launchAt{0}; // the car where it left its road
    glm::vec3 landedAt{0}; // where it touched "EndUp"
    glm::vec3 restAt{0};   // 8 s after the win
    float restSpeed = 0.0f;
};

Seen PlayCourse(int level, const testsupport::TempDir& dir)
{
    StandardAssets::ResetProcessStatics();
    StandardAssets::SA::Hide::startLevel = level;
    engine::EventLog::ClearRecorded();
    engine::HeadlessPlatform platform;
    platform.services.dataPath = dir.String();
    Seen seen;
    app::AutoPlayer bot(platform);
    bot.leavePanels = false; // the race behind the win panel runs on: where does the car come to rest?
    engine::Engine engine(bot, {.seed = 1});
    content::RegisterContent(engine);
    engine.scenes.LoadNow(0);
    std::vector<Piece> pieces, banner;
    bool collected = false, launched = false;
    float launchTime = 0.0f, time = 0.0f, afterWin = -1.0f;
    glm::vec3 last{0.0f};
    for (int frame = 0; frame < 5000; ++frame)
    {
        engine::RunFrame(engine);
        time += engine.time.deltaTime;
        GameManager* gm = GameManager::scr;
        if (!gm || !gm->GetPlayerMe() || !CameraScript::tr ||
            (!StandardAssets::SA::Hide::isGame && afterWin < 0.0f && !StandardAssets::Values::levelCompleted))
            continue;
        if (!collected)
        {
            // The course and its scenery, once they stand (obstacles move, but within their own boxes).
            for (engine::SceneObject* root : gm->Object().GetScene().AllRoots())
                if (root->name == "Course")
                    Collect(*root, pieces, banner, false);
            collected = true;
        }
        PlayerScript& me = *gm->GetPlayerMe();
        const FollowScript& car = *me.follow;
        const glm::vec3 cam = CameraScript::tr->Position();
        const glm::vec3 body = car.GetPosition() + glm::vec3(0.0f, FollowScript::bodyAboveRoad, 0.0f);
        const std::string when = "frame " + std::to_string(frame) + " camera (" + std::to_string(cam.x) + ", " +
                                 std::to_string(cam.y) + ", " + std::to_string(cam.z) + ")";
        for (const Piece& p : pieces)
            if (Inside(p, cam))
                seen.inside.push_back(when + " inside " + p.name);
        if (me.draw->IsEnd())
            for (const Piece& p : banner)
                if (Crosses(p, cam, body))
                {
                    seen.blocked.push_back(when + " the banner hides the car");
                    break;
                }
        if (!launched && !car.GetSplineFollower()->Enabled())
        {
            launched = true;
            launchTime = time;
            seen.launchAt = car.GetPosition();
        }
        if (StandardAssets::Values::levelCompleted.has_value() && afterWin < 0.0f)
        {
            afterWin = 0.0f;
            seen.won = *StandardAssets::Values::levelCompleted;
            seen.landedAt = car.GetPosition();
            if (launched)
                seen.flight = time - launchTime;
        }
        else if (afterWin >= 0.0f)
        {
            afterWin += engine.time.deltaTime;
            if (afterWin >= 7.0f && last == glm::vec3(0.0f))
                last = car.GetPosition();
            if (afterWin >= 8.0f)
            {
                // Its speed over the last second.
                seen.restAt = car.GetPosition();
                seen.restSpeed = glm::length(seen.restAt - last);
                break;
            }
        }
    }
    StandardAssets::ResetProcessStatics();
    return seen;
}

} // namespace finishview

TEST(FinishView, OnEveryCourseTheCarFliesOntoTheFinishAndTheCameraStaysClearOfTheScenery)
{
#ifdef VELKORIS_SANITIZED
    GTEST_SKIP() << "twelve whole levels take too long under the sanitizers";
#endif
    for (int level = 0; level < 12; ++level)
    {
        SCOPED_TRACE("course " + std::to_string(level + 1));
        testsupport::TempDir dir;
        const finishview::Seen s = finishview::PlayCourse(level, dir);
        ASSERT_TRUE(s.won);
        std::printf("course %d: flight %.2f s from z %.1f, y %.1f to z %.1f, y %.1f; at rest at z %.1f, y %.2f\n",
                    level + 1, s.flight, s.launchAt.z, s.launchAt.y, s.landedAt.z, s.landedAt.y, s.restAt.z,
                    s.restAt.y);
        EXPECT_TRUE(s.inside.empty()) << s.inside.size() << " frames, the first: " << s.inside.front();
        EXPECT_TRUE(s.blocked.empty()) << s.blocked.size() << " frames, the first: " << s.blocked.front();
        // It flies: off the ramp's top, an arc through the air, onto the finish.
        EXPECT_GE(s.flight, 0.3f) << "launched at z = " << s.launchAt.z << ", landed at z = " << s.landedAt.z;
        EXPECT_LT(s.launchAt.z, s.landedAt.z);
        // And comes to rest on the deck in front of the wall, never falling on and on.
        EXPECT_GT(s.restAt.y, -1.5f);
        EXPECT_LT(s.restAt.y, 1.0f) << "on the deck";
        EXPECT_GT(s.restAt.z, s.launchAt.z - 30.0f) << "at the finish";
        EXPECT_LT(s.restAt.z, 130.5f) << "in front of the wall, whose face is at z = 130";
        EXPECT_LT(s.restSpeed, 1.0f);
    }
}
