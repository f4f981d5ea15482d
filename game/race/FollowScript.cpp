/*
 * Drives one racer's car along its road, from choosing its model to crash and respawn. OnStart
 * picks a model and colour, paints the road to match and records the model's rigid bodies. During
 * the game OnUpdate turns the throttle flag, follow, into speedNow and passes that to the spline
 * follower. Triggers and collisions change the shared state: items set schild or speedMode, stop
 * volumes hold opponents back, and a crash sets dead. Timers run from OnUpdate then bring the car
 * back, end its blinking and forget an obstacle that has used up the shield.
 */
#include "game/race/FollowScript.h"

#include "engine/core/Time.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Need.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "game/race/CameraScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FeedbackScript.h"
#include "game/race/FillSpeedScript.h"
#include "game/race/GameManager.h"
#include "game/race/ObstacleScript.h"
#include "game/race/PlaceScript.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"
#include "game/race/SoundManager.h"
#include "game/shell/SA.h"
#include "game/shell/Settings.h"

#include <algorithm>

using StandardAssets::SA;
using StandardAssets::Settings;
using Color = FeedbackScript::ColorType;
using Sound = SoundManager::SoundType;

namespace {
// An effect may be unassigned: psFire and psNos, for instance, are not set by SetModel when the
// model has fewer than two children.
void Play(const engine::Ref<engine::ParticleSystem>& ps)
{
    if (ps)
        ps->Play();
}
void Stop(const engine::Ref<engine::ParticleSystem>& ps)
{
    if (ps)
        ps->Stop();
}
void PlaySound(Sound sound)
{
    SoundManager::PlaySound(sound, 1.0f, 1.0f, 0.0f);
}
/// The obstacle a hit part belongs to: the nearest object carrying an obstacle's component, or the part
/// itself when it stands alone. All parts of one obstacle (a cross's two arms, a door and its post, the
/// cars of one traffic crossing) are one obstacle.
engine::SceneObject& ObstacleOf(engine::SceneObject& part)
{
    ObstacleScript* obstacle = part.GetInParent<ObstacleScript>();
    return obstacle ? obstacle->Object() : part;
}
} // namespace

bool FollowScript::IsPlayerCar() const
{
    // Without a GameManager or a player's racer no car counts as the player's, so the caller gets
    // false instead of a failure.
    const PlayerScript* me = GameManager::scr ? GameManager::scr->GetPlayerMe().Get() : nullptr;
    return me && me->follow.Get() == this;
}

int FollowScript::RacerIndex() const
{
    // The index is the racer's position in GetPlayers, or -1 when no racer there owns this car.
    // The log events use it to name the racer.
    const auto& players = GameManager::Of(*this).GetPlayers();
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i] && players[i]->follow.Get() == this)
            return static_cast<int>(i);
    return -1;
}

glm::vec3 FollowScript::GetPosition() const
{
    // Reads tr, which is set in OnStart.
    return tr->Position();
}

void FollowScript::OnStart()
{
    tr = &GetTransform();
    follower = Object().Get<engine::SplineFollower>();
    // The order matters: SetModel chooses carModel and rd, SetRoadColor needs rd for its
    // materials, and SetRigidbodys searches carModel.
    SetModel();
    SetRoadColor();
    SetRigidbodys();
}

void FollowScript::SetModel()
{
    GameManager& gm = GameManager::Of(*this);
    carModel = Settings::carModels == 0   ? objModelToon
               : Settings::carModels == 1 ? objModelReal
                                          : objModelFred;
    const int models = carModel->ChildCount();
    const std::vector<int32_t>& ids = gm.intToon;
    // Drawing until the pool accepts would never end if no model's colour is left: check first.
    bool anyFree = false;
    // Only models that have an id count, since the draw below rejects the rest. With five models
    // and three ids, indices 0 to 2 are looked up.
    for (int i = 0; i < models && i < static_cast<int>(ids.size()); ++i)
        anyFree = anyFree || std::find(gm.colors.begin(), gm.colors.end(), ids[i]) != gm.colors.end();
    engine::Random& random = GetEngine().random;
    if (anyFree)
    {
        // Draws again while the model has no id or CheckColor refuses its colour. The size test
        // comes first so that ids is not read past its end.
        do
            rd = random.Range(0, models);
        while (rd >= static_cast<int>(ids.size()) || !gm.CheckColor(ids[rd]));
        colorId = ids[rd];
    }
    else
    {
        engine::Log::Warning("race", "no free car colour left for " + Object().name + "; colours repeat");
        rd = random.Range(0, models);
        // A model beyond the id list uses its own index as the colour id.
        colorId = rd < static_cast<int>(ids.size()) ? ids[rd] : rd;
    }
    engine::SceneObject& model = carModel->GetChild(rd).Object();
    model.SetActive(true);
    carMesh = model;
    const int n = model.transform.ChildCount();
    // The two effects are found by position: the second to last child is the fire, the last one
    // the boost. Adding a child at the end of a model would shift both.
    if (n >= 2)
    {
        psFire = model.transform.GetChild(n - 2).Object().Get<engine::ParticleSystem>();
        psNos = model.transform.GetChild(n - 1).Object().Get<engine::ParticleSystem>();
    }
}

void FollowScript::SetRoadColor()
{
    GameManager& gm = GameManager::Of(*this);
    const GameManager::Materials* first = &gm.matToon;
    const GameManager::Materials* second = &gm.matToon2;
    if (Settings::carModels == 1)
    {
        first = &gm.matReal;
        second = &gm.matReal2;
    }
    else if (Settings::carModels != 0)
    {
        first = &gm.matFred;
        second = &gm.matFred2;
    }
    for (const engine::Ref<PlayerScript>& racer : gm.GetPlayers())
    {
        if (!racer || racer->follow.Get() != this)
            continue;
        // The same rd that chose the car picks the road's materials, so road and car match. Both
        // tables must reach that index, otherwise the road keeps the materials it has.
        engine::MeshRenderer* renderer = racer->draw->splineMesh->Object().Get<engine::MeshRenderer>();
        if (renderer && rd < static_cast<int>(first->size()) && rd < static_cast<int>(second->size()))
            renderer->materials = {(*second)[rd], (*first)[rd]};
    }
}

void FollowScript::SetRigidbodys()
{
    // The three lists run in parallel: entry i of each belongs to the same part, and DestoryCar
    // reads them by that index. The poses are recorded here, while the model is still whole,
    // because a crash moves the parts.
    rbsInModel.clear();
    v3StartInModel.clear();
    v3StartRot.clear();
    for (engine::RigidBody* rb : carModel->Object().GetAllInChildren<engine::RigidBody>(false))
    {
        rbsInModel.emplace_back(*rb);
        v3StartInModel.push_back(rb->GetTransform().localPosition);
        v3StartRot.push_back(rb->GetTransform().LocalEulerAngles());
    }
}

void FollowScript::OnUpdate()
{
    if (SA::Hide::isGame)
    {
        // Once per racer: the rates below act twice as fast in a four-racer race.
        const size_t racers = GameManager::Of(*this).GetPlayers().size();
        for (size_t i = 0; i < racers; ++i)
            DriveStep();
    }
    // These run outside the game check and once per frame, so respawn, blinking and shield times
    // are in plain seconds whatever the number of racers.
    SetTimer();
    RespawnBlingBling();
    WatchSpentShield();
}

void FollowScript::DriveStep()
{
    const PlayerScript& me = *GameManager::Of(*this).GetPlayerMe();
    // No car takes input or changes speed here until the player's drawing has ended, and that
    // includes the opponents.
    if (!me.draw->IsEnd())
        return;
    // The pointer is the player's throttle: pressed drives, released brakes. Past the course end
    // it is ignored.
    if (IsPlayerCar() && !reachedEnd)
    {
        const engine::Input& input = GetInput();
        if (input.PointerDown())
            follow = true;
        if (input.PointerUp())
            follow = false;
    }
    // The boost runs down only while the car is intact and the throttle is open, so letting go
    // saves what is left of it.
    if (!dead && follow)
        SetEffectSpeed();
    if (canMove)
        SetSpeed();
}

float FollowScript::TopSpeed() const
{
    const float base = static_cast<float>(Settings::carSpeed);
    // For a carSpeed of 10 this gives 20 with a boost, 12 for the player and 10 for an opponent.
    // The boost replaces the player's advantage and is not multiplied with it.
    return speedMode ? 2.0f * base : IsPlayerCar() ? 1.2f * base : base;
}

void FollowScript::SetSpeed()
{
    const float dt = GetTime().deltaTime;
    // Past the course end the speed grows without a cap and no longer depends on the throttle;
    // before it, the speed moves towards the top speed or back to zero.
    if (reachedEnd)
        speedNow += endRate * dt;
    else
        speedNow = engine::Mathf::MoveTowards(speedNow, follow ? TopSpeed() : 0.0f, throttleRate * dt);
    // A wrecked car gets here too: speedNow goes on changing while Crash has the follower's follow
    // switched off, and the car resumes with whatever value it has reached.
    follower->followSpeed = speedNow;
}

void FollowScript::SetEffectSpeed()
{
    if (!speedMode)
        return;
    // Each DriveStep adds a full frame's share, so two racers make it 30 per second and a boost
    // lasts about 3.3 s of open throttle; four racers make it about 1.7 s.
    itemSpeed += 15.0f * GetTime().deltaTime;
    if (IsPlayerCar())
        if (FillSpeedScript* bar = engine::Need(*this, FillSpeedScript::scr, "FillSpeedScript::scr"))
            bar->SetFill(itemSpeed);
    if (itemSpeed >= 100.0f)
    {
        // Swaps the effects back, the reverse of what CollectItem did when the boost began.
        speedMode = false;
        Stop(psNos);
        Play(psFire);
    }
}

void FollowScript::StartFollow()
{
    if (FillSpeedScript* bar = engine::Need(*this, FillSpeedScript::scr, "FillSpeedScript::scr"))
    {
        bar->fade = true;
        bar->fadeAway = false;
    }
    // canMove is opened for all racers that have a car, but only this car's follower is started
    // below.
    for (const engine::Ref<PlayerScript>& racer : GameManager::Of(*this).GetPlayers())
        if (racer && racer->follow)
            racer->follow->canMove = true;
    follower->follow = true;
}

void FollowScript::EndReached()
{
    // Opens the throttle without waiting for the pointer, and the layer change puts the car under
    // the collision rules for flying.
    follow = true;
    Object().SetLayer(RacePhysics::flying);
}

// ---- Contacts ---------------------------------------------------------------------------------------

void FollowScript::OnTriggerEnter(engine::Collider& other)
{
    const engine::SceneObject& volume = other.Object();
    const bool player = IsPlayerCar();
    if (volume.CompareTag(RacePhysics::tagEnd))
    {
        GameManager& gm = GameManager::Of(*this);
        PlaceScript* places = engine::Need(*this, PlaceScript::scr, "PlaceScript::scr");
        if (player)
        {
            reachedEnd = true;
            speedNow = static_cast<float>(Settings::carSpeed); // from here it speeds up on its own
            if (gm.objPlaceAnzeige)
                gm.objPlaceAnzeige->SetActive(false);
            if (places)
                places->AddPlace(*gm.GetPlayerMe());
        }
        else
            for (const engine::Ref<PlayerScript>& racer : gm.GetPlayers())
                if (racer && racer->follow.Get() == this && places)
                    places->AddPlace(*racer);
        // The place is read after AddPlace has run, and is logged as 0 when there is no
        // PlaceScript.
        engine::EventLog::Emit("end_crossed",
                               {{"racer", RacerIndex()}, {"place", places ? places->place : 0}});
    }
    else if (volume.CompareTag(RacePhysics::tagItem))
    {
        ItemScript* item = volume.Get<ItemScript>();
        if (!item)
            return;
        item->SetOff();
        engine::EventLog::Emit("item",
                               {{"racer", RacerIndex()},
                                {"type", item->item == ItemScript::ItemType::Blitz ? "Blitz" : "Schild"}});
        CollectItem(item->item);
        if (player)
            SA::PlayHaptic(engine::HapticKind::MediumImpact);
    }
    else if (volume.CompareTag(RacePhysics::tagStop))
    {
        // Stop volumes overlap where an obstacle has several moving parts: the car waits while it is
        // inside any of them.
        ++stopsInside;
        // A crashed car, or one blinking after its respawn, passes through obstacles when it drives on:
        // it has nothing to wait for.
        if (!player && !dead && Object().Layer() != RacePhysics::blinking)
            follow = false;
    }
}

void FollowScript::OnTriggerExit(engine::Collider& other)
{
    if (!other.Object().CompareTag(RacePhysics::tagStop))
        return;
    // An opponent inside two overlapping volumes has a count of 2; leaving one gives 1 and it
    // still waits, leaving the other gives 0 and it drives on. The floor at zero keeps an
    // unmatched exit from upsetting later counts.
    stopsInside = std::max(0, stopsInside - 1);
    if (stopsInside == 0 && !IsPlayerCar())
        follow = true;
}

void FollowScript::CollectItem(ItemScript::ItemType item)
{
    const bool player = IsPlayerCar();
    switch (item)
    {
    case ItemScript::ItemType::Schild:
        if (player)
        {
            FeedbackScript::StartText("SHIELD!", Color::White, 1.0f, 8.0f);
            PlaySound(Sound::ShieldItem);
        }
        if (objSchild)
            objSchild->SetActive(true);
        // A shield is a flag, not a count: collecting a second one while the first is held adds
        // nothing.
        schild = true;
        break;
    case ItemScript::ItemType::Blitz:
        // Starting again from 0 means that a boost collected during another one refills the bar
        // instead of adding to the remainder.
        itemSpeed = 0.0f;
        speedMode = true;
        if (player)
        {
            FeedbackScript::StartText("SPEED!", Color::White, 1.0f, 8.0f);
            PlaySound(Sound::SpeedItem);
            if (FillSpeedScript* bar = engine::Need(*this, FillSpeedScript::scr, "FillSpeedScript::scr"))
                bar->SetFill(0.0f);
        }
        Play(psNos);
        Stop(psFire);
        break;
    }
}

void FollowScript::OnCollision(const engine::Collision& hit)
{
    const bool player = IsPlayerCar();
    if (hit.CompareTag(RacePhysics::tagObstacle))
    {
        // The part is traced to its whole obstacle first, because spentOn holds the whole obstacle
        // and Spent compares identity.
        engine::SceneObject& obstacle = ObstacleOf(*hit.object);
        if (Spent(obstacle))
            return; // the shield took this obstacle: the car drives on through it
        if (schild)
        {
            if (player)
                SA::PlayHaptic(engine::HapticKind::Failure);
            SpendShield(obstacle);
            return;
        }
        if (player)
        {
            // The camera stays where it is while the car lies in pieces.
            if (CameraScript::tr)
                CameraScript::tr->SetParent(nullptr, true);
            PlaySound(Sound::Crash);
            FeedbackScript::StartText("OH NO!", Color::Red, 1.0f, 8.0f);
            SA::PlayHaptic(engine::HapticKind::Failure);
        }
        Crash(hit);
    }
    else if (hit.CompareTag(RacePhysics::tagCar))
    {
        engine::SceneObject& traffic = ObstacleOf(*hit.object);
        if (player)
        {
            PlaySound(Sound::Crash);
            FeedbackScript::StartText(Color::Yellow, 1.0f, 8.0f);
            SA::PlayHaptic(engine::HapticKind::MediumImpact);
        }
        if (Spent(traffic))
            return;
        // Traffic uses up a shield just as an obstacle does. Without one, only opponents are
        // wrecked; the player's car gets the sound, the word and the haptic, and drives on.
        if (schild)
            SpendShield(traffic);
        else if (!player)
            Crash(hit);
    }
    else if (hit.CompareTag(RacePhysics::tagEndUp))
    {
        // Only the player's car wins the level: an opponent landing on the finish plays nothing and ends
        // nothing, or a level would be won without driving. Of the player's touches only the first of a
        // running level counts.
        if (!player || !SA::Hide::isGame)
            return;
        engine::EventLog::Emit("endup", {{"racer", RacerIndex()}});
        PlayerScript* me = GameManager::Of(*this).GetPlayerMe().Get();
        PlaceScript* places = engine::Need(*this, PlaceScript::scr, "PlaceScript::scr");
        // A car that reached the finish without crossing the course end still gets its place on the panel.
        if (me && places && !me->end)
            places->AddPlace(*me);
        if (me && me->anim)
            me->anim->Play("drift");
        SA::End(true, 0.0f);
    }
}

void FollowScript::Crash(const engine::Collision& hit)
{
    engine::EventLog::Emit("crash", {{"racer", RacerIndex()}, {"tag", hit.tag}});
    // Setting dead starts the respawn timer in SetTimer and stops the boost from running down.
    dead = true;
    follower->follow = false;
    Stop(psDrive);
    if (psHit)
    {
        // The effect is moved to the first contact point before it plays, so that it bursts where
        // the car was hit.
        psHit->GetTransform().SetPosition(hit.FirstContact().point);
        psHit->Play();
    }
    DestoryCar(true);
}

// With true, the recorded parts are released from the model and thrown about; with false, they are
// frozen and put back in their recorded poses. Parts that no longer exist are skipped.
void FollowScript::DestoryCar(bool destroy)
{
    engine::Random& random = GetEngine().random;
    for (size_t i = 0; i < rbsInModel.size(); ++i)
    {
        engine::RigidBody* rb = rbsInModel[i].Get();
        if (!rb)
            continue;
        if (destroy)
        {
            Play(psDestroy);
            rb->SetKinematic(false);
            // The random part is at most 4 long and the lift adds 2, so the vertical speed lies
            // between -2 and 6 and the wreck tends to fly upwards.
            rb->SetVelocity(random.InsideUnitSphere() * 4.0f + glm::vec3(0.0f, 2.0f, 0.0f));
            rb->AddTorque(random.InsideUnitSphere() * 90.0f);
        }
        else
        {
            // The part leaves the simulation before its pose is restored, so the physics does not
            // carry it off again. The pose is local, so it fits wherever the car now stands.
            rb->SetKinematic(true);
            engine::Transform& part = rb->GetTransform();
            part.localPosition = v3StartInModel[i];
            part.localRotation = engine::Transform::Euler(v3StartRot[i]);
        }
    }
}

void FollowScript::SchildBroke()
{
    engine::EventLog::Emit("shield_broken", {{"racer", RacerIndex()}});
    if (IsPlayerCar())
    {
        PlaySound(Sound::Crash);
        FeedbackScript::StartText("SHIELD BROKEN!", Color::Red, 1.5f, 8.0f);
    }
    if (!objSchildBruch)
        return;
    objSchildBruch->SetActive(true);
    // The pieces stay in the world: they do not follow the car.
    objSchildBruch->transform.SetParent(nullptr, true);
    engine::Random& random = GetEngine().random;
    for (engine::Transform* piece : objSchildBruch->transform.Children())
        if (engine::RigidBody* rb = piece->Object().Get<engine::RigidBody>())
            rb->SetVelocity(random.OnUnitSphere() * 4.0f);
}

void FollowScript::SpendShield(engine::SceneObject& obstacle)
{
    if (objSchild)
        objSchild->SetActive(false);
    SchildBroke();
    schild = false;
    // The contact that broke the shield is spent: neither the part it touched nor any other part of the
    // same obstacle, in this step or the following ones, crashes the car before it is clear of it.
    spentOn = obstacle;
    clearOfSpent = 0.0f;
}

bool FollowScript::Spent(const engine::SceneObject& obstacle) const
{
    // Expects the result of ObstacleOf; a single part of a larger obstacle would not match.
    return spentOn && spentOn.Get() == &obstacle;
}

void FollowScript::WatchSpentShield()
{
    if (!spentOn)
        return;
    // Any overlap within the margin restarts the count, so the car must stay clear for the whole
    // of shieldGrace without a break. After that the same obstacle can crash it again.
    if (RacePhysics::Overlaps(Object(), *spentOn, 0.1f))
    {
        clearOfSpent = 0.0f;
        return;
    }
    clearOfSpent += GetTime().deltaTime;
    if (clearOfSpent >= shieldGrace)
        spentOn = nullptr;
}

void FollowScript::SetTimer()
{
    if (!dead)
        return;
    respawnTimer += GetTime().deltaTime;
    if (respawnTimer >= respawnTime)
    {
        Respawn();
        // Back to zero so that the next crash waits the full respawnTime.
        respawnTimer = 0.0f;
    }
}

void FollowScript::Respawn()
{
    engine::EventLog::Emit("respawn", {{"racer", RacerIndex()}});
    Play(psDrive);
    // The parts are put back before the follower moves again. The blinking layer set at the end is
    // also what makes RespawnBlingBling start.
    DestoryCar(false);
    follower->follow = true;
    dead = false;
    Object().SetLayer(RacePhysics::blinking);
}

void FollowScript::RespawnBlingBling()
{
    // The layer itself is the state: there is no separate flag, so moving the car to another layer
    // also stops the blinking.
    if (Object().Layer() != RacePhysics::blinking)
        return;
    const float dt = GetTime().deltaTime;
    blingblingTime += dt;
    if (blingblingTime >= blinkTime)
    {
        blingblingTime = 0.0f;
        // The last toggle may have left the mesh hidden, so it is shown before the car returns to
        // its normal layer.
        if (carMesh)
            carMesh->SetActive(true);
        Object().SetLayer(RacePhysics::car);
        return;
    }
    blingblingSpeed += dt;
    // A second timer paces the toggling: the mesh switches between shown and hidden each time more
    // than blinkStep has passed, independently of the total blinkTime.
    if (blingblingSpeed > blinkStep)
    {
        if (carMesh)
            carMesh->SetActive(!carMesh->ActiveSelf());
        blingblingSpeed = 0.0f;
    }
}
