/*
 * Runs timed sequences by resuming their coroutine frames when a wait has ended. An awaiter writes
 * a WaitState into the promise as the coroutine suspends. Begin runs to the first wait; later Tick
 * calls go through Step, which checks that state against the clock and works down to the innermost
 * awaited child. Exceptions are logged, not passed to the caller. The live list, current owner and
 * freed frames are kept per thread, so a routine should be made, run and dropped on one thread.
 */
#include "engine/core/routine.h"

#include "engine/core/context.h"
#include "engine/core/log.h"

#include <array>
#include <cxxabi.h>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

bool WaitOver(const WaitState& w, const Clock& c) {
    // A wait never ends in the frame it began, so even Wait(0) lasts until the next frame.
    if (c.FrameCount() <= w.suspendFrame) return false;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::GameTime: return c.GameTime() >= w.until;
        case WaitKind::RealTime: return c.RealTime() >= w.until;
        case WaitKind::Frames: return c.FrameCount() >= w.frame;
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::Child: return false;
    }
    return true;
}

thread_local const void* t_owner = nullptr;
thread_local std::string (*t_describeOwner)(const void*) = nullptr;
thread_local Routine::promise_type* t_liveFrames = nullptr;

std::string Demangled(const char* type) {
    if (!type) return "no owner";
    int status = 0;
    char* d = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : type;
    std::free(d);
    return out;
}

std::string OwnerText(const Routine::promise_type& p) {
    if (t_owner && t_describeOwner) return t_describeOwner(t_owner);
    return Demangled(p.ownerType);
}

// Logs the stored exception instead of throwing it on. The exchange empties the field, so it is
// reported once. A failed routine counts as done, since the coroutine goes to its final suspend
// after unhandled_exception.
void Rethrow(Routine::Handle h) {
    if (h.promise().error) {
        auto e = std::exchange(h.promise().error, nullptr);
        const char* name = h.promise().name;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Log::Error("timed sequence {} of {} failed: {}", name, OwnerText(h.promise()), ex.what());
        } catch (...) {
            Log::Error("timed sequence {} of {} failed", name, OwnerText(h.promise()));
        }
    }
}

// Resumes h (or its awaited child chain). Returns false once h is finished.
bool Step(Routine::Handle h, const Clock& clock) {
    auto& p = h.promise();
    if (p.wait.kind == WaitKind::Child) {
        // The parent stays suspended while the child is unfinished. When the child ends, its frame
        // is destroyed and the parent resumes in this same call, even if the child failed.
        if (p.child && !p.child.done()) {
            if (Step(p.child, clock)) return true;
        }
        if (p.child) {
            p.child.destroy();
            p.child = {};
        }
        p.wait = {};
    } else if (!WaitOver(p.wait, clock)) {
        return true;
    }
    // Cleared before resuming, because the next co_await stores its own wait during resume;
    // clearing afterwards would erase it.
    p.wait = {};
    h.resume();
    Rethrow(h);
    return !h.done();
}

// Free frames by size class (64-byte steps); larger frames go straight to the heap. Per thread,
// so no locking; a list only ever holds blocks of its own class.
constexpr std::size_t kFrameClass = 64;
// Sixteen classes of 64 bytes cover frames of up to 1024 bytes.
constexpr std::size_t kFrameClasses = 16;
// The link is written into the freed block itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};
thread_local std::array<FreeFrame*, kFrameClasses> t_freeFrames{};
thread_local bool t_framesClosed = false;  // the thread is ending: free frames at once
// Hands the kept frames back when the thread ends (frames freed later skip the lists).
struct FrameListsCloser {
    ~FrameListsCloser() {
        t_framesClosed = true;
        for (FreeFrame*& head : t_freeFrames)
            while (FreeFrame* f = head) {
                head = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FrameListsCloser t_framesCloser;

// Rounds up: 64 bytes is class 1 and 65 is class 2. Class c is kept in list c - 1.
std::size_t FrameClass(std::size_t size) { return (size + kFrameClass - 1) / kFrameClass; }

}  // namespace

Routine::promise_type::promise_type(SiteTag, const char* fn) : name(fn ? fn : "?") {
    nextLive = t_liveFrames;
    if (nextLive) nextLive->prevLive = this;
    t_liveFrames = this;
}

Routine::promise_type::~promise_type() {
    // Must come before the unlinking: the child's frame is in the same list, and its removal can
    // change this frame's neighbours.
    if (child) child.destroy();
    if (prevLive)
        prevLive->nextLive = nextLive;
    else if (t_liveFrames == this)
        t_liveFrames = nextLive;
    if (nextLive) nextLive->prevLive = prevLive;
}

// Scopes nest: the previous owner is kept here and put back at the end, so scopes must end in
// reverse order.
RoutineOwnerScope::RoutineOwnerScope(const void* owner, std::string (*describe)(const void*))
    : m_prevOwner(t_owner), m_prevDescribe(t_describeOwner) {
    t_owner = owner;
    t_describeOwner = describe;
}

RoutineOwnerScope::~RoutineOwnerScope() {
    t_owner = m_prevOwner;
    t_describeOwner = m_prevDescribe;
}

std::vector<std::string> LiveRoutines(bool log) {
    std::vector<std::string> out;
    for (const Routine::promise_type* p = t_liveFrames; p; p = p->nextLive) {
        out.push_back(fmt::format("{} ({})", p->name, Demangled(p->ownerType)));
        if (log) Log::Warning("timed sequence {} of {} outlived its owner", p->name, Demangled(p->ownerType));
    }
    return out;
}

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c > kFrameClasses) return ::operator new(size);
    (void)&t_framesCloser;  // odr-use, so the closer is made on this thread
    if (FreeFrame* f = t_freeFrames[c - 1]) {
        t_freeFrames[c - 1] = f->next;
        return f;
    }
    // Allocates the full class size, so the block can later serve a bigger frame of the same
    // class.
    return ::operator new(c * kFrameClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c > kFrameClasses || t_framesClosed) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_freeFrames[c - 1];
    t_freeFrames[c - 1] = f;
}

// Does not look at the wait, so it is for the first start only; on a suspended routine it would
// cut the wait short.
bool Routine::Begin() {
    if (!m_h || m_h.done()) return false;
    m_h.resume();
    Rethrow(m_h);
    return !m_h.done();
}

bool Routine::Tick() {
    if (!m_h || m_h.done()) return false;
    return Step(m_h, Context::Get().GetClock());
}

bool Routine::ChildAwaiter::await_ready() noexcept {
    if (!child) return true;
    child.resume();  // a child starts at once, like a routine started by hand
    Rethrow(child);
    // A child that ends without waiting never suspends the parent. Otherwise await_suspend hands
    // its frame to the parent's promise.
    if (child.done()) {
        child.destroy();
        child = {};
        return true;
    }
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    const Clock& c = Context::Get().GetClock();
    WaitState w;
    w.kind = kind;
    w.suspendFrame = c.FrameCount();
    switch (kind) {
        // Waits are stored as end points: Wait(2) at game time 5 sets until to 7, and Frames(3) in
        // frame 10 waits for frame 13.
        case WaitKind::GameTime: w.until = c.GameTime() + amount; break;
        case WaitKind::RealTime: w.until = c.RealTime() + amount; break;
        case WaitKind::Frames: w.frame = c.FrameCount() + static_cast<long long>(amount); break;
        case WaitKind::Until: w.predicate = std::move(predicate); break;
        default: break;
    }
    h.promise().wait = std::move(w);
}

WaitAwaiter Wait(float s) { return {WaitKind::GameTime, s, {}}; }
WaitAwaiter WaitReal(float s) { return {WaitKind::RealTime, s, {}}; }
WaitAwaiter NextFrame() { return {WaitKind::Frames, 1, {}}; }
// Zero and negative counts become 1, the shortest wait there is.
WaitAwaiter Frames(int n) { return {WaitKind::Frames, static_cast<double>(n < 1 ? 1 : n), {}}; }
WaitAwaiter Until(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }

}  // namespace engine
