/*
 * Ties one racer's drawing, car and trigger contacts together. While drawing, triggers report the
 * course end and the ground under the draw point. When the player's drawing is done, the countdown
 * starts, and its go event sets the car off and subscribes to the end of the road. Opponents
 * subscribe through the same event from their own course-end contact. Arrival at the road's end
 * then turns the car from a spline follower into a physics body.
 */
#include "game/race/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/EventLog.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Need.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/race/CameraScript.h"
#include "game/race/CountdownScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FillScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/RacePhysics.h"
#include "game/shell/SA.h"

#include <algorithm>

void PlayerScript::Init(int id)
{
    tr = &GetTransform();
    // Id 0 is the player, matching the spawn order in GameManager; the lines below depend on this
    // flag.
    isPlayer = id == 0;
    draw->isPlayer = isPlayer;
    draw->SetRoadColor(id);
    if (objPfeil)
        objPfeil->SetActive(isPlayer);
    // The start points need a child for every id, up to 3 in a race of four.
    const glm::vec3 start = GameManager::Of(*this).trStartPoints->GetChild(id).Position();
    tr->SetPosition(start + glm::vec3(0.0f, StartHeight(id), 0.0f));
    // Opponents' cars follow their roads from the start; the player's car waits for "GO!".
    if (engine::SplineFollower* f = follow->Object().Get<engine::SplineFollower>())
        f->follow = !isPlayer;
}

void PlayerScript::OnLateUpdate()
{
    draw->OwnUpdate(isPlayer);
}

void PlayerScript::OnTriggerEnter(engine::Collider& other)
{
    const engine::SceneObject& volume = other.Object();
    if (volume.CompareTag(RacePhysics::tagEnd))
    {
        if (!isPlayer)
        {
            // Only an opponent whose draw point got into the course end before "GO!" flies off its road.
            if (CountdownScript* countdown =
                    engine::Need(*this, CountdownScript::scr, "CountdownScript::scr"))
            {
                // The listener is held by the countdown and may outlive this racer, so it captures
                // a checked reference instead of this.
                engine::Ref<PlayerScript> self(*this);
                countdown->goEvent.AddListener([self] {
                    if (self)
                        self->SubscribeEndReached();
                });
            }
        }
        else if (!draw->IsEnd() && !reachedEnd)
        {
            // Moves the race from Drawing to RunOut in GameManager::Reached(), and keeps a second
            // contact from doing this work again.
            reachedEnd = true;
            if (engine::SceneObject* text =
                    engine::Need(*this, GameManager::Of(*this).objTutText, "GameManager's objTutText"))
                text->SetActive(false);
        }
    }
    else if (volume.CompareTag(RacePhysics::tagGround))
    {
        engine::Ref<engine::Collider> ground(other);
        // A ground already in the list changes nothing; its first contact did the work below.
        if (std::find(grounds.begin(), grounds.end(), ground) != grounds.end())
            return;
        if (draw->drawPS)
            draw->drawPS->Stop();
        grounds.push_back(ground);
        draw->onGround = true;
        SetInkGreen(true);
    }
}

void PlayerScript::OnTriggerExit(engine::Collider& other)
{
    if (!other.Object().CompareTag(RacePhysics::tagGround))
        return;
    engine::Ref<engine::Collider> ground(other);
    // Empty references go too: a ground that was destroyed would otherwise keep the list filled
    // and the ink green.
    grounds.erase(std::remove_if(grounds.begin(), grounds.end(),
                                 [&](const engine::Ref<engine::Collider>& g) { return !g || g == ground; }),
                  grounds.end());
    draw->onGround = false;
    if (grounds.empty())
        SetInkGreen(false);
}

void PlayerScript::SetInkGreen(bool on)
{
    if (FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript::scr"); fill && fill->anim)
        fill->anim->SetBool("green", on);
}

// Ends the player's drawing and hands over to the countdown. What must wait for "GO!" sits in the
// listener; the rest happens at once.
void PlayerScript::DrawDone()
{
    engine::EventLog::Emit("draw_done", {{"points", draw->PointCount()}});
    draw->End();
    if (CameraScript* camera = engine::Need(*this, CameraScript::scr, "CameraScript::scr"))
        camera->moveBack = true;
    // Automatic updates stop here; the listener asks for its rebuilds itself.
    draw->spline->updateMode = engine::SplineUpdateMode::None;
    CountdownScript& countdown = engine::Must(*this, CountdownScript::scr, "CountdownScript::scr");
    engine::Ref<PlayerScript> self(*this);
    // Added before StartCountdown(), so the listener is in place whenever the go event comes.
    countdown.goEvent.AddListener([self] {
        if (!self)
            return;
        PlayerScript& p = *self;
        if (engine::SceneObject* display =
                engine::Need(p, GameManager::Of(p).objPlaceAnzeige, "GameManager's objPlaceAnzeige"))
            display->SetActive(true);
        p.follow->StartFollow();
        p.draw->SetFollow();
        p.draw->spline->Rebuild();
        p.draw->spline->RebuildImmediate(true);
        p.SubscribeEndReached();
    });
    countdown.StartCountdown();
    StandardAssets::SA::PlayHaptic(engine::HapticKind::MediumImpact);
}

// Each call adds one more listener. An opponent whose draw point touches the course end twice can
// therefore get two, which the handler has to cope with.
void PlayerScript::SubscribeEndReached()
{
    engine::Ref<PlayerScript> self(*this);
    follow->GetSplineFollower()->onEndReached.AddListener([self](double obj) {
        if (self)
            self->PlayerScript_onEndReached(obj);
    });
}

void PlayerScript::PlayerScript_onEndReached(double /*obj*/)
{
    FollowScript& car = *follow;
    // The follower's enabled state doubles as the "already handled" mark. By the second call
    // speedNow is 0, so the velocity would be overwritten with zero.
    if (!car.GetSplineFollower()->Enabled())
        return; // a second handler on the same arrival would stop the car it has just launched
    if (isPlayer)
        car.EndReached();
    if (CameraScript* camera = engine::Need(*this, CameraScript::scr, "CameraScript::scr"))
        camera->normalUpdate = false;
    // Off the road's end the car is a physics body: dynamic first, so the velocity really carries it.
    if (engine::RigidBody* body = car.Object().Get<engine::RigidBody>())
    {
        body->SetKinematic(false);
        // Must read speedNow before it is cleared below. A car facing (0, 0, 1) at speed 12 leaves
        // with velocity (0, 0, 12).
        body->SetVelocity(car.GetTransform().Forward() * car.speedNow);
    }
    car.speedNow = 0.0f;
    // Switched off last, since the code above still needs the follower; from here on the body
    // alone moves the car.
    car.GetSplineFollower()->SetEnabled(false);
}
