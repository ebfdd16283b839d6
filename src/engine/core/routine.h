#pragma once
// Timed sequences as C++20 coroutines. A Routine is a move-only task that owns its frame; dropping it
// destroys the frame and runs its locals' destructors, so scope guards clean up a cancelled sequence.
//
//   Routine Fade() { co_await Wait(2.f); co_await WaitReal(1.f); co_await NextFrame(); }
//   StartRoutine(Fade());
//
// Parameters are taken by value; never make a routine from a capturing temporary lambda. An Until
// predicate captures only trivially destructible values (plain pointers, numbers): gcc 12 can
// destroy a temporary inside a co_await expression twice, which a captured shared_ptr or string
// does not survive.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>
#include <utility>

namespace engine {

class Routine;

enum class WaitKind { None, GameTime, RealTime, Frames, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;       // game or real seconds
    long long frame = 0;      // frame count to reach
    long long suspendFrame = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // owned: a nested routine being awaited
        std::exception_ptr error;
        // The coroutine's own function (the default argument is taken where the frame is made) and
        // the component type that runs it, so a failure or a leaked frame can be told apart in logs.
        const char* name;
        const char* ownerType = nullptr;
        promise_type* prevLive = nullptr;  // every live frame of this thread, for the leak report
        promise_type* nextLive = nullptr;

        // The tag keeps a coroutine's own arguments from ever choosing this constructor.
        struct SiteTag {};
        explicit promise_type(SiteTag = {}, const char* fn = __builtin_FUNCTION());
        promise_type(const promise_type&) = delete;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type();
        // Frames come from size-classed free lists, so starting a routine in steady play costs
        // no heap allocation once a frame of its size has been freed before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_h); }
    const char* Name() const { return m_h ? m_h.promise().name : ""; }
    void SetOwnerType(const char* type) {
        if (m_h) m_h.promise().ownerType = type;
    }
    bool Done() const { return !m_h || m_h.done(); }
    void Reset() {
        if (m_h) m_h.destroy();
        m_h = {};
    }

    // Runs until the first wait (or the end). Returns false when finished.
    bool Begin();
    // Resumes when the current wait is over. Returns false once finished.
    bool Tick();

    // co_await on a routine runs it as a child: it starts at once and the parent goes on when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept;
        template <class P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            parent.promise().wait = {WaitKind::Child, 0.0, 0, 0, {}};
            parent.promise().child = std::exchange(child, {});
        }
        void await_resume() noexcept {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{std::exchange(m_h, {})}; }

private:
    Handle m_h;
};

// Awaitable waits. Each records its start when it first suspends, and never resumes in that frame.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter Wait(float gameSeconds);
WaitAwaiter WaitReal(float realSeconds);
WaitAwaiter NextFrame();
WaitAwaiter Frames(int n);
WaitAwaiter Until(std::function<bool()> predicate);

// Who is resuming routines on this thread right now: failures are logged with this owner's name.
// Set by the component that runs them; `describe` is called only when something is logged.
class RoutineOwnerScope {
public:
    RoutineOwnerScope(const void* owner, std::string (*describe)(const void*));
    ~RoutineOwnerScope();
    RoutineOwnerScope(const RoutineOwnerScope&) = delete;
    RoutineOwnerScope& operator=(const RoutineOwnerScope&) = delete;

private:
    const void* m_prevOwner;
    std::string (*m_prevDescribe)(const void*);
};

// Frames still alive on this thread ("name (owner type)"); logs each as a warning when `log`.
// The engine calls this once its objects are gone: anything left then was kept outside a component.
std::vector<std::string> LiveRoutines(bool log);

}  // namespace engine
