/*
 * Keeps delayed calls and resumable routines in two lists and runs whatever is due on each RunDue.
 * A new routine takes its first step inside StartRoutine; if it survives, Arm fixes the end of its
 * wait and it joins the list, and RunDue later repeats the same Step and Arm. Entries pair a raw
 * owner pointer with a weak life token, which RunDue checks before it runs them. Callbacks and
 * routines may call back into the scheduler, so nothing is executed while it still sits in a list.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Asked at 10.0 s with 0.5 seconds, the call is due at 10.5. With 0 seconds it is due at once, but
// the stored frame number holds it back until a later frame.
void Scheduler::Invoke(Component& owner, std::string name, float seconds, std::function<void()> fn)
{
    calls.push_back(Call{&owner, owner.Life(), std::move(name), time.time + static_cast<double>(seconds),
                         time.frameCount, nextSeq++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name)
{
    calls.erase(
        std::remove_if(calls.begin(), calls.end(),
                       [&](const Call& c) { return c.owner == &owner && (name.empty() || c.name == name); }),
        calls.end());
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const
{
    // A call leaves the list before its function runs, so from inside that function it no longer
    // counts unless it was asked again.
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) {
        return c.owner == &owner && !c.life.expired() && (name.empty() || c.name == name);
    });
}

// Returns 0 for an invalid routine or an inactive owner. Ids come from a counter that starts at 1,
// so 0 never names a routine. A routine that ends in its first step still gets an id, which then
// matches nothing.
uint64_t Scheduler::StartRoutine(Component& owner, Routine routine)
{
    if (!routine.Valid())
        return 0;
    Running r{&owner, owner.Life(), nextSeq++, time.frameCount,
              std::make_unique<Routine>(std::move(routine))};
    const uint64_t id = r.id;
    if (!owner.Object().ActiveInHierarchy())
    {
        Log::Error("scene",
                   "StartRoutine: " + owner.Object().name + " is inactive; the routine does not run");
        return 0;
    }
    if (Step(r))
    {
        Arm(r);
        routines.push_back(std::move(r));
    }
    return id;
}

void Scheduler::StopRoutine(uint64_t id)
{
    // The routine being stepped is not in the list, so erasing cannot reach it; the flag makes
    // Step report it as ended.
    if (id != 0 && id == runningId)
        runningStopped = true;
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [id](const Running& r) { return r.id == id; }),
        routines.end());
}

void Scheduler::StopRoutines(const Component& owner)
{
    if (&owner == runningOwner)
        runningStopped = true;
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [&](const Running& r) { return r.owner == &owner; }),
        routines.end());
}

// A routine in the middle of its step is not counted.
int Scheduler::RoutineCount(const Component& owner) const
{
    return static_cast<int>(
        std::count_if(routines.begin(), routines.end(), [&](const Running& r) { return r.owner == &owner; }));
}

void Scheduler::Forget(const Component& owner)
{
    CancelInvoke(owner);
    StopRoutines(owner);
}

bool Scheduler::Step(Running& r)
{
    // The running routine is outside the list; a stop asked from inside it is remembered here.
    const uint64_t outerId = runningId;
    // Steps nest when a routine starts another, so the outer one's state is saved here and put
    // back after the resume.
    const Component* outerOwner = runningOwner;
    const bool outerStopped = runningStopped;
    runningId = r.id;
    runningOwner = r.owner;
    runningStopped = false;
    bool failed = false;
    try
    {
        r.routine->Resume();
    }
    catch (const std::exception& e)
    {
        Log::Error("scene", std::string("routine on ") + r.owner->Object().name + ": " + e.what());
        failed = true;
    }
    const bool stopped = runningStopped;
    runningId = outerId;
    runningOwner = outerOwner;
    runningStopped = outerStopped;
    return !failed && !stopped && !r.routine->Done();
}

void Scheduler::Arm(Running& r)
{
    // The relative wait becomes an absolute time: 2 seconds asked at 10.0 gives 12.0. The other
    // kinds need no time, only a later frame.
    RoutineWait& w = r.routine->Wait();
    r.suspendedInFrame = time.frameCount;
    if (w.kind == RoutineWait::Kind::Scaled)
        w.until = time.time + static_cast<double>(w.seconds);
    else if (w.kind == RoutineWait::Kind::Realtime)
        w.until = time.unscaledTime + static_cast<double>(w.seconds);
}

bool Scheduler::Due(const Running& r) const
{
    if (time.frameCount <= r.suspendedInFrame)
        return false; // never twice in the frame it waited in
    const RoutineWait& w = r.routine->Wait();
    switch (w.kind)
    {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Scaled:
        return time.time >= w.until;
    case RoutineWait::Kind::Realtime:
        return time.unscaledTime >= w.until;
    }
    return true;
}

void Scheduler::RunDue()
{
    // Delayed calls: the due ones as they stand now, earliest first, then in the order they were asked.
    std::vector<Call> due;
    for (auto it = calls.begin(); it != calls.end();)
    {
        if (it->life.expired())
            it = calls.erase(it);
        else if (it->due <= time.time && it->askedInFrame < time.frameCount)
        {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        }
        else
            ++it;
    }
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Call& c : due)
    {
        // An earlier call of this batch may have ended the owner.
        if (c.life.expired())
            continue;
        try
        {
            c.fn();
        }
        catch (const std::exception& e)
        {
            Log::Error("scene", "Invoke \"" + c.name + "\" on " + c.owner->Object().name + ": " + e.what());
        }
    }

    // Routines: each due one resumes once. Routines started meanwhile ran their first step already.
    std::vector<uint64_t> ids;
    // Ids stay valid while steps reorder the list, and a routine put back during this pass is not
    // met twice.
    for (const Running& r : routines)
        ids.push_back(r.id);
    for (uint64_t id : ids)
    {
        auto it =
            std::find_if(routines.begin(), routines.end(), [id](const Running& r) { return r.id == id; });
        if (it == routines.end())
            continue; // stopped by an earlier one
        if (it->life.expired())
        {
            routines.erase(it);
            continue;
        }
        if (!Due(*it))
            continue;
        // Take it out while it runs: it may start or stop routines, which moves the vector.
        Running r = std::move(*it);
        routines.erase(it);
        const bool alive = Step(r);
        if (alive && !r.life.expired())
        {
            Arm(r);
            // A resumed routine goes to the back: with A due and B waiting, the list A, B becomes
            // B, A.
            routines.push_back(std::move(r));
        }
    }
}

} // namespace engine
