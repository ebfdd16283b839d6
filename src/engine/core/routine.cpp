#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool WaitOver(const WaitState& w, const Clock& c) {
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

void Rethrow(Routine::Handle h) {
    if (h.promise().error) {
        auto e = std::exchange(h.promise().error, nullptr);
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Log::Error("timed sequence failed: {}", ex.what());
        } catch (...) {
            Log::Error("timed sequence failed");
        }
    }
}

// Resumes h (or its awaited child chain). Returns false once h is finished.
bool Step(Routine::Handle h, const Clock& clock) {
    auto& p = h.promise();
    if (p.wait.kind == WaitKind::Child) {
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
    p.wait = {};
    h.resume();
    Rethrow(h);
    return !h.done();
}

}  // namespace

bool Routine::Begin() {
    if (!m_h || m_h.done()) return false;
    m_h.resume();
    Rethrow(m_h);
    return !m_h.done();
}

bool Routine::Tick() {
    if (!m_h || m_h.done()) return false;
    return Step(m_h, Engine::Get().GetClock());
}

bool Routine::ChildAwaiter::await_ready() noexcept {
    if (!child) return true;
    child.resume();  // a child starts at once, like a routine started by hand
    Rethrow(child);
    if (child.done()) {
        child.destroy();
        child = {};
        return true;
    }
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    const Clock& c = Engine::Get().GetClock();
    WaitState w;
    w.kind = kind;
    w.suspendFrame = c.FrameCount();
    switch (kind) {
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
WaitAwaiter Frames(int n) { return {WaitKind::Frames, static_cast<double>(n < 1 ? 1 : n), {}}; }
WaitAwaiter Until(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }

}  // namespace engine
