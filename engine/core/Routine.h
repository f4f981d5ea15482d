#pragma once

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait
{
    enum class Kind
    {
        None,      ///< not started or just resumed
        NextFrame, ///< resume in the next frame
        Scaled,    ///< resume when scaled time reaches `until`
        Realtime,  ///< resume when real time reaches `until`
    };
    Kind kind = Kind::None;
    double until = 0.0;   ///< s, on the clock that `kind` names
    float seconds = 0.0f; ///< s, as asked; the scheduler turns it into `until`
};

/// A resumable routine: a C++20 coroutine that co_awaits WaitForSeconds, WaitForSecondsRealtime or
/// NextFrame. Start it with Component::StartRoutine; it belongs to that component and ends with it.
class Routine
{
public:
    struct promise_type
    {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object()
        {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    /// Runs until the next wait or the end; rethrows what the routine threw.
    void Resume();
    const RoutineWait& Wait() const { return handle.promise().wait; }
    RoutineWait& Wait() { return handle.promise().wait; }

private:
    void Reset()
    {
        if (handle)
            handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct WaitAwaiter
{
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// co_await WaitForSeconds(s): s seconds of scaled time (stops while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds)
{
    return {RoutineWait{RoutineWait::Kind::Scaled, 0.0, seconds}};
}
/// co_await WaitForSecondsRealtime(s): s seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds)
{
    return {RoutineWait{RoutineWait::Kind::Realtime, 0.0, seconds}};
}
/// co_await NextFrame(): resume in the next frame, at the same point of the frame.
inline detail::WaitAwaiter NextFrame()
{
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, 0.0f}};
}

inline void Routine::Resume()
{
    if (Done())
        return;
    handle.promise().wait = {};
    handle.resume();
    if (handle.promise().error)
        std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
}

} // namespace engine
