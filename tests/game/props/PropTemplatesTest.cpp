/*
 * Builds prop templates in the fixture's headless scene and inspects the objects that result.
 * Tests instantiate a template, and most run a frame before reading components, so the scripts on
 * the objects have had a chance to act. The checks cover material sharing, item setup, the
 * environment sets and the space scenery takes up around the course.
 */
#include "PropsFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/content/PropTemplates.h"

using PropTemplatesTest = PropsFixture;

// The props share one painted material; an item lights its own model, never every obstacle on the course.
TEST_F(PropTemplatesTest, AnItemsGlowStaysOnTheItem)
{
    engine::SceneObject& obstacle =
        Scene().Instantiate(content::ObstacleTemplate(ObstacleScript::Obstacle::MoveRight));
    Scene().Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz));
    Scene().Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild));
    // The items join after the obstacle and get a frame, so a glow leaking through a shared
    // material would already show on the obstacle.
    Run(1);
    int looked = 0;
    for (const engine::MeshRenderer* r : obstacle.GetAllInChildren<engine::MeshRenderer>())
        for (const std::shared_ptr<engine::Material>& m : r->SharedMaterials())
        {
            SCOPED_TRACE(r->Object().name);
            // Emission switched on with a black colour adds no light, so only the two together
            // count as a glow.
            EXPECT_FALSE(m->emission && m->GetColor("_EmissionColor") != engine::Color::Black());
            ++looked;
        }
    // Without this the test would pass unnoticed if the obstacle had no renderers or materials to
    // look at.
    EXPECT_GT(looked, 0);
}

TEST_F(PropTemplatesTest, ItemsAreTriggersTaggedItemAndShowTheirModel)
{
    for (ItemScript::ItemType type : {ItemScript::ItemType::Blitz, ItemScript::ItemType::Schild})
    {
        SCOPED_TRACE(static_cast<int>(type));
        engine::SceneObject& root = Scene().Instantiate(content::ItemTemplate(type));
        Run(1);
        EXPECT_TRUE(root.CompareTag("Item"));
        const engine::Collider* trigger = root.Get<engine::Collider>();
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        const ItemScript& item = *root.Get<ItemScript>();
        EXPECT_EQ(item.item, type);
        // Just the model matching the type may be active: for Blitz the first check expects true
        // and the second false.
        EXPECT_EQ(item.itemBlitz->ActiveInHierarchy(), type == ItemScript::ItemType::Blitz);
        EXPECT_EQ(item.itemSchild->ActiveInHierarchy(), type == ItemScript::ItemType::Schild);
        EXPECT_TRUE(item.psIdle && item.psCollect && item.objBubble);
    }
}

TEST_F(PropTemplatesTest, BothEnvironmentSetsHaveSceneryThatBuilds)
{
    const std::vector<std::vector<engine::Template>> sets = content::EnvironmentSets();
    // The clearance test below indexes sets 0 and 1 directly, so it relies on there being at least
    // two.
    ASSERT_GE(sets.size(), 2u);
    for (size_t s = 0; s < sets.size(); ++s)
    {
        SCOPED_TRACE("set " + std::to_string(s));
        ASSERT_FALSE(sets[s].empty());
        for (const engine::Template& t : sets[s])
        {
            engine::SceneObject& root = Scene().Instantiate(t);
            EXPECT_FALSE(root.GetAllInChildren<engine::MeshRenderer>().empty());
        }
    }
    Run(1);
}

// The scenery frames the course and never stands in it: nothing but the sky rises above the course's
// ground (y = 0) within its width, where it would hide the road or look like something to crash into.
TEST_F(PropTemplatesTest, SceneryKeepsClearOfTheCourse)
{
    const std::vector<std::vector<engine::Template>> sets = content::EnvironmentSets();
    // One half width per set, indexed by s: set 0 must stay clear for x between -9 and 9, set 1
    // between -50 and 50.
    const float halfWidths[] = {9.0f, 50.0f};
    for (size_t s = 0; s < 2; ++s)
        for (size_t t = 0; t < sets[s].size(); ++t)
        {
            SCOPED_TRACE("set " + std::to_string(s) + " template " + std::to_string(t));
            engine::SceneObject& root = Scene().Instantiate(sets[s][t]);
            int inTheWay = 0;
            for (const engine::MeshRenderer* r : root.GetAllInChildren<engine::MeshRenderer>())
            {
                if (r->Object().name == "Sky" || !r->mesh)
                    continue;
                const glm::mat4 toWorld = r->GetTransform().LocalToWorld();
                for (const glm::vec3& v : r->mesh->vertices)
                {
                    // Mesh vertices are in local space; the 1 in the fourth component makes the
                    // matrix apply its translation as well as rotation and scale.
                    const glm::vec3 w = glm::vec3(toWorld * glm::vec4(v, 1.0f));
                    // All bounds are strict, so a vertex lying on the ground at y = 0 is allowed.
                    // In set 0, (8, 1, 50) is in the way while (9, 1, 50) is not.
                    if (w.y > 0.0f && std::fabs(w.x) < halfWidths[s] && w.z > -20.0f && w.z < 200.0f)
                        ++inTheWay;
                }
            }
            EXPECT_EQ(inTheWay, 0);
            engine::Destroy(root);
            Run(1);
        }
}
