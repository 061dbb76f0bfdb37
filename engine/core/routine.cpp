/*
 * Connects co_await to the scheduler's records. Each wait type stores its resume condition in the
 * RoutineState reached through the promise, and awaiting another routine leaves that one there as
 * a pending child. The state pointer must therefore be set before a routine reaches its first
 * wait.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/routine_state.h"
#include "engine/core/world.h"

#include <exception>

namespace lantern {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception so the handlers below can tell its type; it ends here and
        // does not reach whoever resumed the routine.
        throw;
    } catch (const std::exception& e) {
        Log::Error("[Routine] A timed routine ended with an error: {0}", e.what());
    } catch (...) {
        Log::Error("[Routine] A timed routine ended with an unknown error");
    }
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    RoutineState* state = awaiting.promise().state;
    // Release gives up ownership, so the awaited Routine's destructor does not destroy the
    // coroutine.
    state->pendingChild = Release();
}

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) {
    RoutineState* state = h.promise().state;
    // Stamped for every kind of wait, replacing the 0 the callers pass.
    wait.frame = state->world->GetTime().FrameCount();
    state->wait = std::move(wait);
}
}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SetWait(h, RoutineWait{RoutineWait::Kind::Frame, 0, 0, {}});
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    const double now = h.promise().state->world->GetTime().GameTime();
    // The deadline is absolute: 0.5 seconds asked at game time 10 gives 10.5.
    detail::SetWait(h, RoutineWait{RoutineWait::Kind::GameTime, now + seconds, 0, {}});
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    const double now = h.promise().state->world->GetTime().RealTime();
    detail::SetWait(h, RoutineWait{RoutineWait::Kind::RealTime, now + seconds, 0, {}});
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SetWait(h, RoutineWait{RoutineWait::Kind::Condition, 0, 0, std::move(condition)});
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // Moved into a local so the lambda can hold its own copy.
    auto c = std::move(condition);
    detail::SetWait(h, RoutineWait{RoutineWait::Kind::Condition, 0, 0, [c] { return !c(); }});
}

}  // namespace lantern
