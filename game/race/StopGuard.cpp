#include "game/race/StopGuard.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"
#include "game/shell/Settings.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

namespace {
// The cars' height band: from the ground to the top of a car on its road, and a little more.
constexpr float bandLow = 0.0f;
constexpr float bandHigh =
    PlayerScript::playerHeight + FollowScript::bodyAboveRoad + FollowScript::bodySize.y * 0.5f + 0.1f;
// A part covering x covers the lanes of every car whose box reaches x: half a car's width either side.
constexpr float carHalf = FollowScript::bodySize.x * 0.5f + 0.1f;
constexpr int samples = 6; // per edge of a part's box, to find the piece of it at the cars' height

int LaneOf(float x)
{
    return static_cast<int>(std::floor((x + StopGuard::roadHalf) / StopGuard::laneWidth));
}
} // namespace

void StopGuard::OnStart()
{
    engine::SceneObject& self = Object();
    self.tag = RacePhysics::tagStop;
    self.SetLayer(RacePhysics::course);
    // The volumes are laid out in world units: no parent's turn or scale.
    self.transform.SetParent(nullptr, true);
    self.transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    self.transform.localScale = glm::vec3(1.0f);
    self.transform.localPosition = glm::vec3(0.0f);
    for (int i = 0; i < maxVolumes; ++i)
    {
        engine::BoxCollider& box = self.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
        box.SetEnabled(false);
        volumes.emplace_back(box);
    }
    const int racers = GameManager::scr ? static_cast<int>(GameManager::scr->GetPlayers().size()) : 2;
    depth = FollowScript::StoppingDistance(static_cast<float>(StandardAssets::Settings::carSpeed),
                                           std::max(1, racers)) +
            margin;
    accel = FollowScript::throttleRate * static_cast<float>(std::max(1, racers));
}

float StopGuard::TimeToPass(const Lane& l) const
{
    // From standing at the volume's back to its tail past the part's farthest reach in the lane.
    const float distance = depth + (l.back - l.front) + FollowScript::bodySize.z;
    const float cruise = static_cast<float>(StandardAssets::Settings::carSpeed);
    const float speedingUp = cruise * cruise / (2.0f * accel);
    if (distance <= speedingUp)
        return std::sqrt(2.0f * distance / accel);
    return cruise / accel + (distance - speedingUp) / cruise;
}

void StopGuard::Look()
{
    for (Lane& l : lane)
        l.down = false;
    if (!part || !part->ActiveInHierarchy())
        return;
    for (const engine::BoxCollider* c : part->GetAll<engine::BoxCollider>())
    {
        if (c->isTrigger)
            continue;
        const glm::mat4 m = c->GetTransform().LocalToWorld();
        // Points through the box: those at the cars' height say where it blocks a lane.
        for (int i = 0; i <= samples; ++i)
            for (int j = 0; j <= samples; ++j)
                for (int k = 0; k <= samples; ++k)
                {
                    const glm::vec3 f = glm::vec3(i, j, k) / static_cast<float>(samples) - 0.5f;
                    const glm::vec3 w = glm::vec3(m * glm::vec4(c->center + c->size * f, 1.0f));
                    if (w.y < bandLow || w.y > bandHigh)
                        continue;
                    for (int n = std::max(0, LaneOf(w.x - carHalf)); n <= std::min(lanes - 1, LaneOf(w.x + carHalf));
                         ++n)
                    {
                        Lane& l = lane[static_cast<size_t>(n)];
                        l.down = true;
                        l.front = std::min(l.front, w.z);
                        l.back = std::max(l.back, w.z);
                    }
                }
    }
}

void StopGuard::OnFixedUpdate()
{
    if (volumes.empty())
        return;
    Look();
    const float dt = GetTime().fixedDeltaTime;
    for (Lane& l : lane)
    {
        if (l.down)
        {
            if (l.freeFor > 0.0f)
                l.lastFree = l.freeFor;
            l.freeFor = 0.0f;
            l.downFor += dt;
        }
        else
        {
            l.freeFor += dt;
            l.downFor = 0.0f;
        }
        // Guard a lane the part leaves for long enough to get through; elsewhere a wait would never end.
        l.guarded = l.down && l.downFor <= holdAtMost && l.lastFree >= TimeToPass(l);
    }
    // One volume per run of neighbouring guarded lanes, in front of the lowest z swept in the run.
    size_t used = 0;
    for (int i = 0; i < lanes && used < volumes.size();)
    {
        if (!lane[static_cast<size_t>(i)].guarded)
        {
            ++i;
            continue;
        }
        int j = i;
        float front = lane[static_cast<size_t>(i)].front;
        while (j + 1 < lanes && lane[static_cast<size_t>(j + 1)].guarded)
            front = std::min(front, lane[static_cast<size_t>(++j)].front);
        const float fromX = -roadHalf + laneWidth * static_cast<float>(i);
        const float toX = -roadHalf + laneWidth * static_cast<float>(j + 1);
        engine::BoxCollider& v = *volumes[used++];
        v.center = {(fromX + toX) * 0.5f, (bandLow + bandHigh) * 0.5f, front - depth * 0.5f};
        v.size = {toX - fromX, bandHigh - bandLow, depth};
        if (!v.Enabled())
            v.SetEnabled(true);
        i = j + 1;
    }
    for (; used < volumes.size(); ++used)
        if (volumes[used]->Enabled())
            volumes[used]->SetEnabled(false); // the part has moved on: whoever waited drives on
}
