/*
 * These cases pin down the order in which the engine calls component hooks as objects are created,
 * switched on and off, and destroyed. Recorder components append a line for each hook to the log
 * of a Harness, and each case compares that log with the full sequence it expects. Changes act at
 * different moments: activation calls hooks directly, a first start waits for a start pass, and
 * destruction waits for the end of the frame. The later tests also cover template trees, hooks
 * that throw, and references to destroyed objects.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"

using Lines = std::vector<std::string>;

namespace {
// A fresh engine and a log of hook calls, one per case.
struct Harness
{
    Lines log; // before the engine: its objects write here while it shuts down
    engine::HeadlessEngine headless;
    engine::Scene& scene() { return headless.ActiveScene(); }
    Recorder& Spawn(const char* name, engine::SceneObject* parent = nullptr)
    {
        return scene().Create(name, parent).Add<Recorder>(log);
    }
    // Drops the fixed-step and late-update lines, so the cases stay readable.
    Lines Main() const
    {
        Lines out;
        // Lines are matched by substring, so an object name or marker that contains one of these
        // two hook names would be dropped as well.
        for (const std::string& line : log)
            if (line.find("OnLateUpdate") == std::string::npos &&
                line.find("OnFixedUpdate") == std::string::npos)
                out.push_back(line);
        return out;
    }
};

// Returns a builder that sets both switches before the scene calls any hook, since Instantiate
// holds hooks back until the builder returns. An inactive object therefore logs nothing, while an
// active one with a disabled component logs only OnCreate. The builder keeps a reference to the
// harness and the bare name pointer, so both must live until it has run.
engine::Template WithRecorder(Harness& h, const char* name, bool active, bool enabled)
{
    return [&h, name, active, enabled](engine::Scene& s) -> engine::SceneObject& {
        engine::SceneObject& o = s.Create(name);
        o.Add<Recorder>(h.log).SetEnabled(enabled);
        o.SetActive(active);
        return o;
    };
}
} // namespace

TEST(Lifecycle, HookOrderTable)
{
    // The act drives a fresh harness, and its log without the filtered lines must equal want.
    // Markers such as "-- activate" are pushed into the same log, so they show which hooks ran
    // before a step and which after it.
    struct Case
    {
        const char* what;
        std::function<void(Harness&)> act;
        Lines want;
    };
    const Case cases[] = {
        {"created active: create, enable, start, update",
         [](Harness& h) {
             h.Spawn("a");
             h.headless.RunFrames(1);
         },
         {"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate"}},
        {"created inactive: nothing until activated",
         [](Harness& h) {
             engine::SceneObject& o = h.scene().Instantiate(WithRecorder(h, "a", false, true));
             h.headless.RunFrames(1);
             h.log.push_back("-- activate");
             o.SetActive(true);
             h.headless.RunFrames(1);
         },
         {"-- activate", "a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate"}},
        {"component disabled: created, not enabled or started until switched on",
         [](Harness& h) {
             engine::SceneObject& o = h.scene().Instantiate(WithRecorder(h, "a", true, false));
             h.headless.RunFrames(1);
             h.log.push_back("-- enable");
             // The component was created in the earlier frame, so enabling it adds OnEnable but no
             // second OnCreate; its start comes with the next frame.
             o.Get<Recorder>()->SetEnabled(true);
             h.headless.RunFrames(1);
         },
         {"a.OnCreate", "-- enable", "a.OnEnable", "a.OnStart", "a.OnUpdate"}},
        {"parent activated later: parents first, both ways",
         [](Harness& h) {
             engine::SceneObject& parent = h.scene().Create("p");
             // The parent must be inactive before its recorder is added, or its creation hooks
             // would appear ahead of the activate marker.
             parent.SetActive(false);
             parent.Add<Recorder>(h.log);
             h.Spawn("c", &parent);
             h.headless.RunFrames(1);
             h.log.push_back("-- activate");
             parent.SetActive(true);
             h.headless.RunFrames(1);
             h.log.push_back("-- deactivate");
             // No frame is run after this, so the two OnDisable lines can only come from the call
             // itself.
             parent.SetActive(false);
         },
         {"-- activate", "p.OnCreate", "p.OnEnable", "c.OnCreate", "c.OnEnable", "p.OnStart", "c.OnStart",
          "p.OnUpdate", "c.OnUpdate", "-- deactivate", "p.OnDisable", "c.OnDisable"}},
        {"inactive child of an active parent stays asleep",
         [](Harness& h) {
             engine::SceneObject& parent = h.scene().Create("p");
             engine::SceneObject& child = h.scene().Create("c", parent);
             // The child's own switch is off, so turning the parent off and on again must not wake
             // it; the expected log is empty.
             child.SetActive(false);
             child.Add<Recorder>(h.log);
             parent.SetActive(false);
             parent.SetActive(true);
             h.headless.RunFrames(1);
         },
         {}},
        {"destroyed in its own create hook: runs its frame, disable and destroy at the end",
         [](Harness& h) {
             engine::SceneObject& o = h.scene().Create("a");
             Recorder& r = o.Add<Recorder>(h.log);
             (void)r;
             // The callback can be attached after Add because hooks wait until the builder
             // returns. Destroying b in OnCreate only marks it, so it is still enabled, started
             // and updated in the first frame.
             h.scene().Instantiate([&h](engine::Scene& s) -> engine::SceneObject& {
                 engine::SceneObject& b = s.Create("b");
                 b.Add<Recorder>(h.log).onCreate = [&b] { engine::Destroy(b); };
                 return b;
             });
             // The second frame shows that b is gone: only a updates in it.
             h.headless.RunFrames(2);
         },
         {"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "a.OnStart", "b.OnStart", "a.OnUpdate",
          "b.OnUpdate", "b.OnDisable", "b.OnDestroy", "a.OnUpdate"}},
        {"destroyed from its own update: finishes the frame, then disable and destroy",
         [](Harness& h) {
             Recorder& a = h.Spawn("a");
             // The second frame adds no lines, which proves the object was removed at the end of
             // the first.
             a.onUpdate = [&a] { engine::Destroy(a.Object()); };
             h.headless.RunFrames(2);
         },
         {"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"created during an update: starts in the next frame",
         [](Harness& h) {
             Recorder& a = h.Spawn("a");
             int updates = 0;
             // The counter is the lambda's own copy and keeps its value between calls. Without the
             // check, the second frame would spawn another b and add lines to the log.
             a.onUpdate = [&h, updates]() mutable {
                 if (++updates == 1)
                     h.Spawn("b");
             };
             h.headless.RunFrames(2);
         },
         {"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate", "b.OnCreate", "b.OnEnable", "b.OnStart",
          "a.OnUpdate", "b.OnUpdate"}},
        {"created during a start: starts in the same frame, before the updates",
         [](Harness& h) {
             Recorder& a = h.Spawn("a");
             // The start pass also picks up objects that appear while it runs, so b starts before
             // a gets its first update.
             a.onStart = [&h] { h.Spawn("b"); };
             h.headless.RunFrames(1);
         },
         {"a.OnCreate", "a.OnEnable", "a.OnStart", "b.OnCreate", "b.OnEnable", "b.OnStart", "a.OnUpdate",
          "b.OnUpdate"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new harness for each case keeps objects and log lines of one case out of the next.
        Harness h;
        c.act(h);
        EXPECT_EQ(h.Main(), c.want);
    }
}

TEST(Lifecycle, TemplateTreeGetsCreationHooksOnceWholeParentsFirst)
{
    Harness h;
    h.scene().Instantiate([&h](engine::Scene& s) -> engine::SceneObject& {
        // The child is made first and hung under the root afterwards: order is by tree, not by creation.
        engine::SceneObject& child = s.Create("child");
        // The size is read before the new line is pushed. By then root.OnCreate, root.OnEnable and
        // child.OnCreate are in the log, which gives 3.
        child.Add<Recorder>(h.log).onCreate = [&h] {
            h.log.push_back("child sees parent: " + std::to_string(h.log.size()));
        };
        engine::SceneObject& root = s.Create("root");
        root.Add<Recorder>(h.log);
        child.transform.SetParent(&root.transform);
        EXPECT_TRUE(h.log.empty()) << "no hook may run while the template is being built";
        return root;
    });
    EXPECT_EQ(h.log, (Lines{"root.OnCreate", "root.OnEnable", "child.OnCreate", "child sees parent: 3",
                            "child.OnEnable"}));
}

TEST(Lifecycle, StartRunsExactlyOnceAndBeforeTheFirstUpdate)
{
    Harness h;
    Recorder& a = h.Spawn("a");
    h.headless.RunFrames(1);
    // The second frame passes with the component disabled, so it adds no update. Switching the
    // component and then the whole object off and on gives two pairs of OnDisable and OnEnable,
    // but no second OnStart.
    a.SetEnabled(false);
    h.headless.RunFrames(1);
    a.SetEnabled(true);
    a.Object().SetActive(false);
    a.Object().SetActive(true);
    h.headless.RunFrames(1);
    const Lines main = h.Main();
    EXPECT_EQ(std::count(main.begin(), main.end(), "a.OnStart"), 1);
    EXPECT_EQ(main, (Lines{"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate", "a.OnDisable", "a.OnEnable",
                           "a.OnDisable", "a.OnEnable", "a.OnUpdate"}));
}

TEST(Lifecycle, AFailingHookEndsOnlyThatHookAndIsLoggedWithHookAndObject)
{
    Harness h;
    engine::LogCapture capture;
    Recorder& bad = h.Spawn("bad");
    Recorder& good = h.Spawn("good");
    (void)good;
    engine::Ref<engine::SceneObject> gone;
    // Following the empty reference throws inside the hook. The engine catches it for that one
    // call, so bad fails again in the second frame, giving two errors, and good still gets both
    // updates.
    bad.onUpdate = [&gone] { gone->SetActive(false); }; // follows a reference that was never set
    h.headless.RunFrames(2);
    const Lines main = h.Main();
    EXPECT_EQ(std::count(main.begin(), main.end(), "good.OnUpdate"), 2);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "OnUpdate on bad"), 2);
}

TEST(Lifecycle, DestroyedTargetReadsAsMissing)
{
    Harness h;
    engine::SceneObject& o = h.scene().Create("target");
    Recorder& r = o.Add<Recorder>(h.log);
    engine::Ref<engine::SceneObject> objectRef = o;
    engine::Ref<Recorder> componentRef = r;
    engine::Destroy(o);
    EXPECT_TRUE(objectRef) << "destruction waits for the end of the frame";
    h.headless.RunFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    // Get reports a destroyed target as null, while the arrow operator throws, so a stale
    // reference is never followed into freed memory.
    EXPECT_THROW(componentRef->SetEnabled(false), engine::MissingReference);
    EXPECT_EQ(h.scene().ObjectCount(), 0);
}

TEST(Lifecycle, RemovingAComponentKeepsTheObject)
{
    Harness h;
    engine::SceneObject& o = h.scene().Create("o");
    Recorder& r = o.Add<Recorder>(h.log);
    engine::Destroy(r);
    // The lookup skips the component as soon as it is marked, although its remaining hooks have
    // yet to run.
    EXPECT_EQ(o.Get<Recorder>(), nullptr) << "a removed component is no longer found";
    h.headless.RunFrames(1);
    EXPECT_EQ(o.Components().size(), 0u);
    // Like a destroyed object, it still runs the frame it was removed in.
    EXPECT_EQ(h.Main(),
              (Lines{"o.OnCreate", "o.OnEnable", "o.OnStart", "o.OnUpdate", "o.OnDisable", "o.OnDestroy"}));
}
