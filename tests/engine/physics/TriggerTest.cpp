/*
 * Checks when trigger contacts start and end, who is told and in what order. The tests place boxes
 * and spheres in a fresh PhysicsTestWorld, run frames while code or gravity moves an object, and
 * compare the lines the ContactLog components wrote. Whole logs are compared where order between
 * receivers matters, and Of picks one receiver's lines where only its own sequence does. Expected
 * positions come from the shapes: a contact starts when the distance between centres falls below
 * the sum of the half sizes, and is noticed at the first step after that.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using engine::BoxCollider;
using engine::SceneObject;

TEST(Triggers, KinematicSphereMovedByCodeEntersAndLeavesStaticTriggerOnce)
{
    // A contact needs one trigger, and the box already is one; making the sphere a trigger too
    // must neither add nor drop events.
    for (bool sphereIsTrigger : {false, true})
    {
        SCOPED_TRACE(sphereIsTrigger ? "trigger sphere" : "solid sphere");
        PhysicsTestWorld w;
        w.StaticBox("Box", {0, 0, 0}, {1, 1, 1}, true);
        SceneObject& ball = w.KinematicSphere("Ball", {-3, 0, 0}, 0.25f, sphereIsTrigger);
        float enteredAt = 0.0f;
        float leftAt = 0.0f;
        // 60 steps of 0.1 take the ball from x -3 to x 3, right through the box.
        for (int frame = 0; frame < 60; ++frame)
        {
            ball.transform.Translate({0.1f, 0, 0});
            // Only lines added by this frame are searched, which ties an event to the ball's
            // position in the step that reported it.
            const size_t before = w.log.size();
            w.headless.RunFrames(1);
            for (size_t i = before; i < w.log.size(); ++i)
            {
                if (w.log[i] == "Ball enter Box")
                    enteredAt = ball.transform.Position().x;
                if (w.log[i] == "Ball exit Box")
                    leftAt = ball.transform.Position().x;
            }
        }
        // The box was created before the ball, so its line comes first in both pairs.
        EXPECT_EQ(w.log, (Lines{"Box enter Ball", "Ball enter Box", "Box exit Ball", "Ball exit Box"}));
        // The surfaces meet at x = -0.75 and part at x = +0.75; the ball moves 0.1 per step.
        EXPECT_GT(enteredAt, -0.76f);
        // The ball reaches about -0.7 on its 23rd step, the first one past -0.75. The range leaves
        // room for one step plus rounding.
        EXPECT_LT(enteredAt, -0.65f);
        EXPECT_GT(leftAt, 0.75f);
        EXPECT_LT(leftAt, 0.86f);
    }
}

namespace {
// The racer layout: a kinematic body on the root, the trigger on a child (the draw point).
SceneObject& Racer(PhysicsTestWorld& w, glm::vec3 position)
{
    SceneObject& root = w.Object("Racer", position);
    // The child gets no body of its own, so its collider belongs to this one and the root hears
    // the child's contacts as well.
    root.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic});
    // Object sets a world position after parenting, so passing the same position puts the child
    // exactly on the root.
    SceneObject& point = w.Object("DrawPoint", position, &root);
    point.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}, .isTrigger = true});
    return root;
}
} // namespace

TEST(Triggers, TwoOverlappingTriggersEachReportOnceToTheColliderAndItsBody)
{
    PhysicsTestWorld w;
    SceneObject& a = w.StaticBox("A", {0, 0, 0}, {2, 1, 1}, true);    // x -1 .. 1
    SceneObject& b = w.StaticBox("B", {1.5f, 0, 0}, {2, 1, 1}, true); // x 0.5 .. 2.5
    SceneObject& racer = Racer(w, {-3, 0, 0});
    engine::Collider& point = *racer.transform.GetChild(0).Object().Get<BoxCollider>();
    std::vector<engine::Collider*> insideBoth;
    // 70 steps of 0.1 end at x 4, beyond B's far side at 2.5. The point box overlaps both triggers
    // while its centre is between 0.35 and 1.15.
    for (int frame = 0; frame < 70; ++frame)
    {
        racer.transform.Translate({0.1f, 0, 0});
        w.headless.RunFrames(1);
        // Overwritten on each frame with two contacts, so the list checked below is from the last
        // such frame.
        if (w.Physics().TouchingColliders(point).size() == 2)
            insideBoth = w.Physics().TouchingColliders(point);
    }
    EXPECT_EQ(w.Of("DrawPoint"),
              (Lines{"DrawPoint enter A", "DrawPoint enter B", "DrawPoint exit A", "DrawPoint exit B"}));
    EXPECT_EQ(w.Of("Racer"), (Lines{"Racer enter A", "Racer enter B", "Racer exit A", "Racer exit B"}));
    // The trigger is told about the collider's object, DrawPoint, and gets one line even though
    // two objects on the other side are notified.
    EXPECT_EQ(w.Of("A"), (Lines{"A enter DrawPoint", "A exit DrawPoint"}));
    EXPECT_EQ(w.Of("B"), (Lines{"B enter DrawPoint", "B exit DrawPoint"}));
    EXPECT_EQ(insideBoth, (std::vector<engine::Collider*>{a.Get<BoxCollider>(), b.Get<BoxCollider>()}));
}

TEST(Triggers, EventsOfOneStepGoOutInObjectOrderNotColliderOrder)
{
    PhysicsTestWorld w;
    SceneObject& a = w.Object("A", {0, 0, 0});
    SceneObject& b = w.Object("B", {1.5f, 0, 0});
    // B's collider is made (and registered) first; A's object is older.
    b.Add<BoxCollider>(engine::BoxColliderDef{.size = {2, 1, 1}, .isTrigger = true});
    a.Add<BoxCollider>(engine::BoxColliderDef{.size = {2, 1, 1}, .isTrigger = true});
    Racer(w, {0.75f, 0, 0}); // inside both from the first step
    // Both contacts start in the same step; the second frame shows that lasting contacts add no
    // more lines.
    w.headless.RunFrames(2);
    // The contact with A goes out completely, to the trigger, the collider's object and its body's
    // object, before the one with B starts.
    EXPECT_EQ(w.log, (Lines{"A enter DrawPoint", "DrawPoint enter A", "Racer enter A", "B enter DrawPoint",
                            "DrawPoint enter B", "Racer enter B"}));
}

TEST(Triggers, DisabledOrDestroyedColliderReportsExitAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(SceneObject& box, SceneObject& ball)> act;
        Lines want;
    };
    // Losing just the collider leaves the object's ContactLog alive, so both sides report the
    // exit. When the whole object is deactivated or destroyed, its own log stays silent and only
    // the other side reports.
    const Case cases[] = {
        {"box collider disabled",
         [](SceneObject& box, SceneObject&) { box.Get<BoxCollider>()->SetEnabled(false); },
         {"Box exit Ball", "Ball exit Box"}},
        {"box object deactivated",
         [](SceneObject& box, SceneObject&) { box.SetActive(false); },
         {"Ball exit Box"}},
        {"box object destroyed",
         [](SceneObject& box, SceneObject&) { engine::Destroy(box); },
         {"Ball exit Box"}},
        {"box collider destroyed",
         [](SceneObject& box, SceneObject&) { engine::Destroy(*box.Get<BoxCollider>()); },
         {"Box exit Ball", "Ball exit Box"}},
        {"ball collider disabled",
         [](SceneObject&, SceneObject& ball) { ball.Get<engine::SphereCollider>()->SetEnabled(false); },
         {"Box exit Ball", "Ball exit Box"}},
        {"ball object destroyed",
         [](SceneObject&, SceneObject& ball) { engine::Destroy(ball); },
         {"Box exit Ball"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsTestWorld w;
        SceneObject& box = w.StaticBox("Box", {0, 0, 0}, {1, 1, 1}, true);
        SceneObject& ball = w.KinematicSphere("Ball", {0, 0, 0}, 0.25f);
        w.headless.RunFrames(2);
        ASSERT_EQ(w.log, (Lines{"Box enter Ball", "Ball enter Box"}));
        // Drops the two enter lines, so that want lists only what the action caused.
        w.log.clear();
        c.act(box, ball);
        w.headless.RunFrames(1); // a destroy lands at the end of this frame
        EXPECT_EQ(w.log, c.want);
        w.headless.RunFrames(5);
        EXPECT_EQ(w.log, c.want) << "nothing more after the exit";
    }
}

TEST(Triggers, ReenabledColliderEntersAgain)
{
    PhysicsTestWorld w;
    SceneObject& box = w.StaticBox("Box", {0, 0, 0}, {1, 1, 1}, true);
    w.KinematicSphere("Ball", {0, 0, 0}, 0.25f);
    w.headless.RunFrames(2);
    box.Get<BoxCollider>()->SetEnabled(false);
    w.headless.RunFrames(2);
    // Nothing has moved since the exit. Switching the collider on is enough to start a new
    // contact, because the old one was ended, not paused.
    box.Get<BoxCollider>()->SetEnabled(true);
    w.headless.RunFrames(2);
    EXPECT_EQ(w.log, (Lines{"Box enter Ball", "Ball enter Box", "Box exit Ball", "Ball exit Box",
                            "Box enter Ball", "Ball enter Box"}));
}

TEST(Triggers, HookThatDisablesTheTriggerStillSeesOrderedEvents)
{
    // An item switches its own collider off when collected, from inside the car's enter hook.
    class Collector : public engine::Component
    {
    protected:
        // Runs while events are being delivered, so the exits it causes must wait until both sides
        // have had their enter.
        void OnTriggerEnter(engine::Collider& other) override { other.SetEnabled(false); }
    };
    PhysicsTestWorld w;
    w.StaticBox("Item", {0, 0, 0}, {1, 1, 1}, true);
    SceneObject& car = w.KinematicSphere("Car", {0, 0, 0}, 0.25f);
    // Added after the car's ContactLog, which Object already attached.
    car.Add<Collector>();
    w.headless.RunFrames(3);
    // Four lines after three frames also show that the disabled item is not entered again.
    EXPECT_EQ(w.log, (Lines{"Item enter Car", "Car enter Item", "Item exit Car", "Car exit Item"}));
}

TEST(Triggers, StaticTriggersNeverMeetEachOther)
{
    PhysicsTestWorld w;
    w.StaticBox("Ground1", {0, 0, 0}, {2, 1, 2}, true);
    w.StaticBox("Ground2", {1, 0, 0}, {2, 1, 2}, true);
    // The solid wall overlaps both triggers. None of the three has a rigid body, so even a trigger
    // against a solid gives no event here.
    w.StaticBox("Wall", {0, 0, 0}, {1, 1, 1}, false);
    w.headless.RunFrames(5);
    EXPECT_TRUE(w.log.empty());
}

TEST(Triggers, ShapesFollowTheirObjectsScaleCentreAndSize)
{
    struct Case
    {
        const char* what;
        std::function<void(SceneObject& box)> shape;
        float enterX; // where the ball (radius 0.25, coming from -x) first touches
    };
    // enterX is the box's left face minus the ball's radius. Scaled by 2 the face is at -1, giving
    // -1.25; with the centre at 1 it is at 0.5, giving 0.25; turned by 90 degrees the length of 3
    // lies along x, giving -1.5 - 0.25 = -1.75.
    const Case cases[] = {
        {"unit box", [](SceneObject&) {}, -0.75f},
        {"object scaled 2 along x",
         [](SceneObject& box) {
             box.transform.localScale = {2, 1, 1};
         },
         -1.25f},
        {"parent scaled 2",
         [](SceneObject& box) {
             box.transform.Parent()->localScale = {2, 2, 2};
         },
         -1.25f},
        {"centre moved 1 along x",
         [](SceneObject& box) {
             box.Get<BoxCollider>()->center = {1, 0, 0};
         },
         0.25f},
        {"turned 90 degrees about y, longer in z",
         [](SceneObject& box) {
             box.Get<BoxCollider>()->size = {1, 1, 3};
             box.transform.SetEulerAngles({0, 90, 0});
         },
         -1.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsTestWorld w;
        // The parent exists for the case that scales it. It has no ContactLog, so it adds no
        // lines.
        SceneObject& holder = w.Scene().Create("Holder");
        SceneObject& box = w.Object("Box", {0, 0, 0}, &holder);
        box.Add<BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
        SceneObject& ball = w.KinematicSphere("Ball", {-3, 0, 0}, 0.25f);
        w.headless.RunFrames(1); // built at the plain size first: changes must be picked up
        c.shape(box);
        // 99 means not entered yet: it keeps the loop going, and if the ball never touches the box
        // it fails the upper bound below.
        float enteredAt = 99.0f;
        // 80 steps of 0.05 reach x 1, past the furthest expected contact at 0.25.
        for (int frame = 0; frame < 80 && enteredAt == 99.0f; ++frame)
        {
            ball.transform.Translate({0.05f, 0, 0});
            w.headless.RunFrames(1);
            if (!w.Of("Ball").empty())
                enteredAt = ball.transform.Position().x;
        }
        EXPECT_GE(enteredAt, c.enterX - 0.01f);
        // One step of 0.05 plus 0.01 for rounding, the most the first overlapping step can lie
        // past the contact point.
        EXPECT_LT(enteredAt, c.enterX + 0.06f);
    }
}

TEST(Triggers, TriggerOnAFallingBodyMeetsStaticTrigger)
{
    PhysicsTestWorld w;
    w.StaticBox("Zone", {0, 0, 0}, {2, 1, 2}, true);
    SceneObject& crate = w.Object("Crate", {0, 5, 0});
    crate.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}, .isTrigger = true});
    crate.Add<engine::RigidBody>();
    // In 1.5 s the crate falls through the zone, touching it between y 0.75 and y -0.75.
    w.headless.RunFrames(90);
    EXPECT_EQ(w.Of("Crate"), (Lines{"Crate enter Zone", "Crate exit Zone"}));
    EXPECT_LT(crate.transform.Position().y, -1.0f) << "a trigger holds nothing up";
}

TEST(Triggers, SceneChangeEndsContactsWithoutEvents)
{
    PhysicsTestWorld w;
    engine::SceneManager& scenes = w.headless.GetEngine().scenes;
    // The builder runs when the scene is loaded, not here, and uses w by reference.
    scenes.Register(0, "First", [&w](engine::Scene&) { w.StaticBox("OldZone", {0, 0, 0}, {1, 1, 1}, true); });
    scenes.Register(1, "Second", [&w](engine::Scene&) {
        w.StaticBox("NewZone", {0, 0, 0}, {1, 1, 1}, true);
    });
    w.headless.LoadScene(0);
    SceneObject& keeper = w.KinematicSphere("Keeper", {0, 0, 0}, 0.25f);
    // Keeps the sphere alive through the scene change, so the same collider sits in the old zone
    // and then in the new one.
    keeper.DontDestroyOnLoad();
    w.headless.RunFrames(2);
    w.headless.LoadScene(1);
    w.headless.RunFrames(2);
    // There is no exit line for OldZone: a contact ended by a scene change is dropped silently,
    // and the new zone is entered as usual.
    EXPECT_EQ(w.Of("Keeper"), (Lines{"Keeper enter OldZone", "Keeper enter NewZone"}));
}
