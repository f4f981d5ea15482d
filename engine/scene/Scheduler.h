#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

/// Delayed calls by name and resumable routines, both owned by a component. The frame runs what is due
/// after the per-frame hooks (engine/scene/Frame.h). An owner that is destroyed takes its entries with it.
class Scheduler
{
public:
    explicit Scheduler(const Time& time) : time(time) {}

    /// Calls `fn` after `seconds` of scaled time, at the first frame that reaches it (never in the frame
    /// it was asked in). Several calls of the same name may be pending.
    void Invoke(Component& owner, std::string name, float seconds, std::function<void()> fn);
    /// Cancels the owner's pending calls of that name; an empty name cancels all of them.
    void CancelInvoke(const Component& owner, std::string_view name = {});
    bool IsInvoking(const Component& owner, std::string_view name = {}) const;

    /// Runs the routine's first step at once, then resumes it whenever its wait ends. Returns an id.
    uint64_t StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Component& owner); ///< also when the owner's object is deactivated
    int RoutineCount(const Component& owner) const;

    /// Drops everything the owner had pending (it is being destroyed).
    void Forget(const Component& owner);

    /// Runs due delayed calls (in order of due time, then of asking), then resumes due routines.
    void RunDue();

    int PendingCount() const { return static_cast<int>(calls.size() + routines.size()); }

private:
    struct Call
    {
        Component* owner;
        std::weak_ptr<void> life; // expired when the owner is destroyed
        std::string name;
        double due; // s, scaled time
        int64_t askedInFrame;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Running
    {
        Component* owner;
        std::weak_ptr<void> life;
        uint64_t id;
        int64_t suspendedInFrame;
        std::unique_ptr<Routine> routine; // stable address while a resumed routine starts others
    };

    bool Step(Running& r); // resumes once; false when it ended or failed
    void Arm(Running& r);  // turns a fresh wait into a due time
    bool Due(const Running& r) const;

    const Time& time;
    std::vector<Call> calls;
    std::vector<Running> routines;
    uint64_t nextSeq = 1;
    uint64_t runningId = 0; // the routine being resumed right now, if any
    const Component* runningOwner = nullptr;
    bool runningStopped = false; // it was stopped from inside its own step
};

} // namespace engine
