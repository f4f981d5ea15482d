/*
 * Instantiates the obstacle template of each kind and checks what it shows, how it moves and what
 * it hits. A kind is an enum value that doubles as an index into the list of the eight child
 * objects, so the two have to keep the same order. The tests run at least one frame after
 * instantiating, so that the script has picked its child, placed the traffic or started the
 * movers. Two tests set timeScale to 0 for that frame to see the starting values before movement
 * changes them.
 */
#include "PropsFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/content/PropTemplates.h"
#include "game/race/CarScript.h"
#include "game/race/ObstacleScript.h"

namespace {

using Obstacle = ObstacleScript::Obstacle;

constexpr Obstacle allKinds[] = {Obstacle::MoveRight, Obstacle::Rotate,  Obstacle::Spin,
                                 Obstacle::Swing,     Obstacle::Car,     Obstacle::TwoDoors,
                                 Obstacle::Sweeper,   Obstacle::ManyMove};

// The eight kind objects in the order of the kinds.
std::vector<engine::SceneObject*> KindObjects(const ObstacleScript& s)
{
    // The position in this list is compared with the numeric value of the kind, so a new kind's
    // object belongs at its enum position.
    return {s.objMoveRight.Get(), s.objRotate.Get(),   s.objSpin.Get(),    s.objSwing.Get(),
            s.objCar.Get(),       s.objTwoDoors.Get(), s.objSweeper.Get(), s.objManyMove.Get()};
}

void ExpectOnlyKindShown(const ObstacleScript& s, Obstacle kind)
{
    const std::vector<engine::SceneObject*> objects = KindObjects(s);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        SCOPED_TRACE("kind object " + std::to_string(i));
        // A failed ASSERT returns from this helper, so a null object is not dereferenced on the
        // next line.
        ASSERT_NE(objects[i], nullptr);
        EXPECT_EQ(objects[i]->ActiveSelf(), static_cast<size_t>(kind) == i);
    }
}

// Colliders a car can hit under `object` (active ones, as the physics world sees them).
int CountTagged(const engine::SceneObject& object, const char* tag)
{
    int count = 0;
    // Triggers are left out, since they report overlaps and do not collide.
    for (engine::Collider* c : object.GetAllInChildren<engine::Collider>())
        if (c->Object().CompareTag(tag) && !c->isTrigger)
            ++count;
    return count;
}

// Every transform's local pose under `object`, to see whether anything moved.
std::vector<glm::mat4> Poses(const engine::SceneObject& object)
{
    std::vector<glm::mat4> out;
    // An explicit stack walks the tree depth first. The order depends only on the hierarchy, so
    // two calls on an unchanged one can be compared entry by entry.
    std::vector<const engine::Transform*> open{&object.transform};
    while (!open.empty())
    {
        const engine::Transform* t = open.back();
        open.pop_back();
        // The matrix includes the parents, so a moving parent also changes the entries below it.
        out.push_back(t->LocalToWorld());
        for (const engine::Transform* c : t->Children())
            open.push_back(c);
    }
    return out;
}

} // namespace

using ObstacleScriptTest = PropsFixture;

TEST_F(ObstacleScriptTest, EachKindShowsExactlyItsChildAndAnEditorChangeSwitchesAtOnce)
{
    for (Obstacle kind : allKinds)
    {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)));
        engine::SceneObject& root = Scene().Instantiate(content::ObstacleTemplate(kind));
        Run(1);
        ObstacleScript& script = *root.Get<ObstacleScript>();
        ExpectOnlyKindShown(script, kind);

        // This has to differ from the current kind: Spin changes to Sweeper, the others to Spin.
        const Obstacle other = kind == Obstacle::Spin ? Obstacle::Sweeper : Obstacle::Spin;
        script.obstacle = other;
        // No frame runs between this call and the check, so the switch has to happen inside it.
        script.EditorChange();
        ExpectOnlyKindShown(script, other);
    }
}

TEST_F(ObstacleScriptTest, EveryKindIsSomethingToHitAndTheAnimatedOnesMove)
{
    for (Obstacle kind : allKinds)
    {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)));
        engine::SceneObject& root = Scene().Instantiate(content::ObstacleTemplate(kind));
        Run(1);
        const engine::SceneObject& shown =
            *KindObjects(*root.Get<ObstacleScript>())[static_cast<size_t>(kind)];
        const bool traffic = kind == Obstacle::Car;
        EXPECT_GT(CountTagged(shown, traffic ? "Car" : "Obstacle"), 0);

        const std::vector<glm::mat4> before = Poses(shown);
        // Only the two ends of this second are compared, so its length must not be a whole number
        // of cycles of a clip.
        Run(60);
        EXPECT_TRUE(Poses(shown) != before) << "a second later nothing has moved";
    }
}

TEST_F(ObstacleScriptTest, TrafficFillsTwoLanesOfFiveCarsEachWithOneSpeed)
{
    for (uint64_t seed : {1u, 7u, 2024u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before instantiating, so the places and speeds drawn are the same on every run.
        Engine().random.Seed(seed);
        engine::SceneObject& root = Scene().Instantiate(content::ObstacleTemplate(Obstacle::Car));
        Engine().time.timeScale = 0.0f; // look at the cars where they were placed
        Run(1);
        const engine::Transform& lanes = root.Get<ObstacleScript>()->objCar->transform.GetChild(0);

        for (float x : {-0.25f, 0.25f})
        {
            SCOPED_TRACE("lane x " + std::to_string(x));
            // Both lanes share one parent and only x tells them apart. -0.25 and 0.25 are exact in
            // float, so comparing with == works.
            std::vector<const CarScript*> lane;
            for (const engine::Transform* c : lanes.Children())
                if (c->localPosition.x == x)
                    lane.push_back(c->Object().Get<CarScript>());
            ASSERT_EQ(lane.size(), 5u);
            EXPECT_GE(lane.front()->tr->localPosition.z, -4.0f);
            EXPECT_LE(lane.front()->tr->localPosition.z, -3.5f);
            // Four steps of 2 to 2.5 from a first car between -4 and -3.5 put the last one between
            // 4 and 6.5.
            EXPECT_GT(lane.back()->tr->localPosition.z, 4.0f);
            EXPECT_LE(lane.back()->tr->localPosition.z, 6.5f);
            for (size_t i = 0; i < lane.size(); ++i)
            {
                const CarScript& car = *lane[i];
                // With one speed for the whole lane no car catches up with the one ahead.
                EXPECT_EQ(car.speed, lane.front()->speed);
                EXPECT_GE(car.speed, 1.0f);
                EXPECT_LE(car.speed, 1.5f);
                EXPECT_EQ(car.tr->localPosition.y, 0.0f);
                EXPECT_EQ(car.respawnPos, glm::vec3(x, 0.0f, -6.0f));
                EXPECT_NEAR(car.tr->LocalEulerAngles().y, 270.0f, 1e-3f); // -90 read back
                EXPECT_TRUE(car.Object().CompareTag("Car"));
                if (i > 0)
                {
                    const float step = car.tr->localPosition.z - lane[i - 1]->tr->localPosition.z;
                    EXPECT_GE(step, 2.0f - 1e-5f);
                    EXPECT_LE(step, 2.5f + 1e-5f);
                }
            }
        }
        // Two lanes of five; an extra car at any other x would show up only here.
        EXPECT_EQ(lanes.ChildCount(), 10);
        Engine().time.timeScale = 1.0f;
    }
}

TEST_F(ObstacleScriptTest, ManyMoveStartsTheActiveMoversHalfACycleApart)
{
    engine::SceneObject& root = Scene().Instantiate(content::ObstacleTemplate(Obstacle::ManyMove));
    ObstacleScript& script = *root.Get<ObstacleScript>();
    // Collected before the switched-off mover is added, so the list holds just the template's
    // four.
    std::vector<engine::Animator*> movers = script.objManyMove->GetAllInChildren<engine::Animator>();
    ASSERT_EQ(movers.size(), 4u);

    // A switched-off mover is not counted and not started.
    auto clip = std::make_shared<engine::AnimationClip>("Idle", true);
    // Both keys have the same value, so the clip runs for a second without moving anything.
    clip->Add("Nothing", engine::AnimatedProperty::LocalPosition)
        .Key(0.0f, glm::vec3(0.0f))
        .Key(1.0f, glm::vec3(0.0f));
    engine::SceneObject& off = Scene().Create("Off", *script.objManyMove);
    engine::Animator& offAnimator =
        off.Add<engine::Animator>(engine::AnimatorController::Single("manyMove", clip));
    off.SetActive(false);

    Engine().time.timeScale = 0.0f; // the start times as set, before any play time is added
    Run(1);
    // Half a cycle shared by four movers gives steps of 0.125, each start further back. Counting
    // the switched-off fifth would make them 0.1.
    const float want[] = {0.0f, -0.125f, -0.25f, -0.375f};
    for (size_t i = 0; i < movers.size(); ++i)
    {
        SCOPED_TRACE("mover " + std::to_string(i));
        EXPECT_EQ(movers[i]->CurrentState(0), "manyMove");
        EXPECT_NEAR(movers[i]->GetNormalizedTime(0), want[i], 1e-6f);
    }
    EXPECT_EQ(offAnimator.GetNormalizedTime(0), 0.0f);
}

namespace {

// A car-sized kinematic box that notes the tag of everything that runs into it.
class Probe : public engine::Component
{
public:
    std::vector<std::string> hits;

protected:
    void OnCollision(const engine::Collision& hit) override { hits.push_back(hit.tag); }
};

} // namespace

// Each kind, at the size a course uses, reaches a car standing in its way: the colliders sit on the moving
// parts and follow their animation, tagged so the car knows what hit it.
TEST_F(ObstacleScriptTest, EveryKindHitsACarStandingInItsWay)
{
    struct Case
    {
        Obstacle kind;
        float scale;
        glm::vec3 carAt; // the probe's centre, in world units, the obstacle's root at the origin
        const char* tag;
    };
    const Case cases[] = {
        {Obstacle::MoveRight, 3.0f, {0.0f, 0.3f, 0.0f}, "Obstacle"},
        {Obstacle::Rotate, 3.0f, {1.8f, 0.3f, 0.0f}, "Obstacle"},
        {Obstacle::Spin, 3.0f, {0.0f, 0.3f, 0.0f}, "Obstacle"},
        {Obstacle::Swing, 3.0f, {0.0f, 0.3f, 0.0f}, "Obstacle"},
        {Obstacle::Car, 9.0f, {0.0f, 0.3f, 0.0f}, "Car"},
        {Obstacle::TwoDoors, 3.0f, {-1.6f, 0.3f, 1.6f}, "Obstacle"}, // where the left door swings open
        {Obstacle::Sweeper, 3.0f, {1.0f, 0.3f, 0.0f}, "Obstacle"},
        {Obstacle::ManyMove, 3.0f, {-2.25f, 0.3f, 0.0f}, "Obstacle"}, // under the first stamp
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)));
        engine::SceneObject& root = Scene().Instantiate(content::ObstacleTemplate(c.kind));
        root.transform.localScale = glm::vec3(c.scale);
        engine::SceneObject& car = Scene().Create("Car");
        car.transform.localPosition = c.carAt;
        // Kinematic and without gravity, the box keeps its place, so the obstacle's movement has
        // to bring the two together.
        car.Add<engine::RigidBody>(
            engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
        car.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.0f, 0.5f, 2.0f}});
        Probe& probe = car.Add<Probe>();
        // Five seconds leave time for the moving part to come round to the probe.
        Run(60 * 5);
        EXPECT_NE(std::find(probe.hits.begin(), probe.hits.end(), c.tag), probe.hits.end());
        for (const std::string& tag : probe.hits)
            EXPECT_TRUE(tag == "Obstacle" || tag == "Car") << tag;
        // The next pair is built around the same origin, so this one has to be gone first; the
        // extra frame lets the removal take effect.
        engine::Destroy(root);
        engine::Destroy(car);
        Run(1);
    }
}
