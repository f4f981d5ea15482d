/*
 * Shows the model that matches the item's type at start and after editor changes, and swaps
 * effects and hides the visuals once a car collects it.
 */
#include "game/race/ItemScript.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

void ItemScript::SetItem()
{
    itemBlitz->SetActive(item == ItemType::Blitz);
    itemSchild->SetActive(item == ItemType::Schild);
}

void ItemScript::SetOff()
{
    if (engine::ParticleSystem* idle = psIdle.Get())
        idle->Stop();
    if (engine::ParticleSystem* collect = psCollect.Get())
        collect->Play();
    objBubble->SetActive(false);
    // The item object itself stays active, so the collect effect started above can play on.
    if (engine::Collider* own = Object().Get<engine::Collider>())
        own->SetEnabled(false);
    itemBlitz->SetActive(false);
    itemSchild->SetActive(false);
}
