/*
 * Builds a small item by hand and checks how ItemScript shows its model and takes itself out of
 * play. The tests run a frame or two so that the script has started, then call EditorChange or
 * SetOff directly and look at once at the child objects, the trigger and the particle systems.
 */
#include "PropsFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/race/ItemScript.h"

namespace {

// The smallest item the car could meet: root with the script and its trigger, bubble, two models and
// the two effects.
struct HandItem
{
    engine::SceneObject* root = nullptr;
    ItemScript* script = nullptr;
    engine::ParticleSystem* idle = nullptr;
    engine::ParticleSystem* collect = nullptr;
};

HandItem BuildHandItem(engine::Scene& scene, ItemScript::ItemType type)
{
    // The script is added before the objects it refers to exist, so the wiring is done between
    // BeginBuild and EndBuild and the item is complete when the build ends.
    scene.BeginBuild();
    HandItem h;
    h.root = &scene.Create("Item");
    h.root->tag = "Item";
    h.root->Add<engine::SphereCollider>(engine::SphereColliderDef{.radius = 0.5f, .isTrigger = true});
    h.script = &h.root->Add<ItemScript>();
    h.script->item = type;
    h.script->objBubble = scene.Create("Bubble", *h.root);
    h.script->itemBlitz = scene.Create("Blitz", *h.root);
    h.script->itemSchild = scene.Create("Schild", *h.root);
    h.idle = &scene.Create("Idle", *h.root).Add<engine::ParticleSystem>();
    engine::ParticleSystemDef burst;
    // The collect effect must stay silent until SetOff starts it, and without looping it ends on
    // its own.
    burst.main.playOnAwake = false;
    burst.main.looping = false;
    h.collect = &scene.Create("Collect", *h.root).Add<engine::ParticleSystem>(burst);
    h.script->psIdle = *h.idle;
    h.script->psCollect = *h.collect;
    scene.EndBuild();
    return h;
}

} // namespace

using ItemScriptTest = PropsFixture;

TEST_F(ItemScriptTest, ShowsTheModelOfItsKindAndFollowsAnEditorChange)
{
    HandItem h = BuildHandItem(Scene(), ItemScript::ItemType::Schild);
    Run(1);
    EXPECT_FALSE(h.script->itemBlitz->ActiveSelf());
    EXPECT_TRUE(h.script->itemSchild->ActiveSelf());

    h.script->item = ItemScript::ItemType::Blitz;
    h.script->EditorChange();
    EXPECT_TRUE(h.script->itemBlitz->ActiveSelf());
    EXPECT_FALSE(h.script->itemSchild->ActiveSelf());
}

TEST_F(ItemScriptTest, SetOffHidesEverythingAndCannotBeTakenTwice)
{
    HandItem h = BuildHandItem(Scene(), ItemScript::ItemType::Blitz);
    Run(2);
    // Checked beforehand so that the opposite results after SetOff show a change.
    ASSERT_TRUE(h.idle->IsEmitting());
    ASSERT_FALSE(h.collect->IsPlaying());

    h.script->SetOff();
    EXPECT_FALSE(h.idle->IsEmitting());
    EXPECT_TRUE(h.collect->IsPlaying());
    EXPECT_FALSE(h.script->objBubble->ActiveSelf());
    EXPECT_FALSE(h.script->itemBlitz->ActiveSelf());
    EXPECT_FALSE(h.script->itemSchild->ActiveSelf());
    // With its trigger off the item cannot be touched a second time, although the root stays
    // active.
    EXPECT_FALSE(h.root->Get<engine::SphereCollider>()->Enabled());
    EXPECT_TRUE(h.root->ActiveSelf()) << "the root stays, so the collect burst can play out";
    EXPECT_EQ(h.script->item, ItemScript::ItemType::Blitz) << "the car still reads the kind after SetOff";
}

TEST_F(ItemScriptTest, SetOffWithoutEffectsStillHidesTheItem)
{
    HandItem h = BuildHandItem(Scene(), ItemScript::ItemType::Schild);
    // Only the script's references are emptied; the particle systems stay in the scene. SetOff has
    // to cope with both being empty and still hide the rest.
    h.script->psIdle.Reset();
    h.script->psCollect.Reset();
    Run(1);
    h.script->SetOff();
    EXPECT_FALSE(h.script->objBubble->ActiveSelf());
    EXPECT_FALSE(h.script->itemSchild->ActiveSelf());
    EXPECT_FALSE(h.root->Get<engine::SphereCollider>()->Enabled());
}
