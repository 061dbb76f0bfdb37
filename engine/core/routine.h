#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the world.
//
//     lantern::Routine Blink() {
//         for (;;) {
//             light->SetEnabled(!light->IsEnabled());
//             co_await lantern::WaitSeconds(0.5f);   // game time: frozen at time scale 0
//         }
//     }
//     StartRoutine(Blink());
//
// Waits: NextFrame, WaitSeconds (game time), WaitRealSeconds (real time), WaitUntil,
// WaitWhile, and another Routine (runs it to its end, then continues). A routine runs at once
// up to its first wait when started; afterwards it is resumed in step 4 of the frame. It ends
// when it returns, is stopped, or its component is destroyed or its object deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace lantern {

struct RoutineState;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, GameTime, RealTime, Condition };
    Kind kind = Kind::None;
    double until = 0;                 ///< GameTime/RealTime: resume at or after this time
    std::uint64_t frame = 0;          ///< Frame: resume in a frame after this one
    std::function<bool()> condition;  ///< Condition: resume once this returns true
};

/// The return type of a timed routine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

    /// Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    void await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Identifies a started routine; 0 is none.
using RoutineId = std::uint64_t;

/// The scheduler's record of one started routine (a stack of nested routines).
struct RoutineState;

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);
}

/// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits for a number of seconds of game time (scaled; frozen while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits for a number of seconds of real time (unaffected by the time scale).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits until the condition holds; checked once per frame from the next routine step on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits while the condition holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

}  // namespace lantern
