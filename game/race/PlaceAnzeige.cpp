/*
 * Ranks the player's car against the opponents' cars each frame by world z and redraws the text
 * only when the place changes. A redraw also restarts the bounce and logs the new place.
 */
#include "game/race/PlaceAnzeige.h"

#include "engine/core/Time.h"
#include "engine/animation/Animator.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlaceScript.h"
#include "game/race/PlayerScript.h"

void PlaceAnzeige::OnStart()
{
    anim = Object().Get<engine::Animator>();
}

void PlaceAnzeige::OnUpdate()
{
    const GameManager& gm = GameManager::Of(*this);
    const auto& players = gm.GetPlayers();
    const float mine = gm.GetPlayerMe()->follow->GetPosition().z;
    int place = 1;
    // Starts at 1 because racer 0 is the player. With the player at z 20 and opponents at 25, 20
    // and 10, only the first counts, giving place 2.
    for (size_t i = 1; i < players.size(); ++i)
        if (players[i] && mine < players[i]->follow->GetPosition().z)
            place += 1; // equal z is not ahead: the player keeps the better place
    // prePlace starts at 0 and a place is at least 1, so the first update shows one.
    if (place != prePlace)
    {
        prePlace = place;
        Show(place);
    }
}

void PlaceAnzeige::Show(int p)
{
    if (anim)
        anim->Play("bounce", 0, 0.0f);
    const PlaceScript& places = engine::Must(*this, PlaceScript::scr, "PlaceScript::scr");
    if (p >= 1 && p <= static_cast<int>(places.placeColor.size()))
        txt->color = places.placeColor[p - 1];
    const std::string text = PlaceScript::PlaceText(p);
    if (!text.empty())
        txt->text = text;
    // Comes after the colour list so that it overrides a fourth entry there.
    if (p == 4)
        txt->color = engine::Color::White(); // 4th shows white
    engine::EventLog::Emit("place", {{"place", p}});
}
