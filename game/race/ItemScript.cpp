#include "game/race/ItemScript.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

void ItemScript::SetItem()
{
    if (itemBlitz)
        itemBlitz->SetActive(item == ItemType::Blitz);
    if (itemSchild)
        itemSchild->SetActive(item == ItemType::Schild);
}

void ItemScript::SetOff()
{
    if (psIdle)
        psIdle->Stop();
    if (psCollect)
        psCollect->Play();
    if (objBubble)
        objBubble->SetActive(false);
    if (engine::Collider* own = Object().Get<engine::Collider>())
        own->SetEnabled(false);
    if (itemBlitz)
        itemBlitz->SetActive(false);
    if (itemSchild)
        itemSchild->SetActive(false);
}
