/*
 * Runs a component's messages, timed routines and delayed calls. Delayed calls end in
 * ReceiveMessage, so they share one receiver table with direct messages. A routine that reaches a
 * wait is kept in m_routines; stopping it marks the entry, and DropStoppedRoutines removes it once
 * m_routineDepth is back to zero. The code called from here may destroy the component, so the
 * routine and invoke loops hold a Ref and check it before touching members again.
 */
#include "engine/core/component.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {
namespace {

// The owner must have been passed as a Component*, because a void* can only be cast back to the
// type it came from.
std::string DescribeOwner(const void* owner) {
    const auto* c = static_cast<const Component*>(owner);
    int status = 0;
    char* type = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    std::string out = fmt::format("{} on '{}'", status == 0 && type ? type : typeid(*c).name(),
                                  c->gameObject() ? c->gameObject()->Name() : std::string("?"));
    std::free(type);
    return out;
}

}  // namespace

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

// Without a game object, only the flag changes; otherwise the world carries out the switch.
void Component::SetEnabled(bool e) {
    if (m_gameObject)
        Context::Get().GetWorld().SetEnabled(this, e);
    else
        m_enabled = e;
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !m_destroyCalled;
}

// One receiver per name: registering a name again replaces the earlier one.
void Component::OnMessage(const std::string& name, Receiver fn) { m_receivers[name] = std::move(fn); }

void Component::OnMessage(const std::string& name, std::function<void()> fn) {
    m_receivers[name] = [f = std::move(fn)](const std::any&) { f(); };
}

bool Component::ReceiveMessage(const std::string& name, const std::any& payload) {
    auto it = m_receivers.find(name);
    if (it == m_receivers.end()) return false;
    auto fn = it->second;  // the receiver may replace itself
    fn(payload);
    return true;
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!r.Valid()) return {};
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy()) {
        Log::Warning("StartRoutine on inactive object {} ignored", m_gameObject ? m_gameObject->Name() : "?");
        return {};
    }
    // Ids start at 1, so the 0 of an empty handle matches no entry.
    const uint64_t id = ++m_nextRoutineId;
    Ref<Component> self(this);
    r.SetOwnerType(typeid(*this).name());
    // A raised depth stops calls made from inside the routine from erasing entries that an outer
    // TickRoutines is still indexing.
    ++m_routineDepth;
    const bool running = [&] {
        RoutineOwnerScope owner(this, &DescribeOwner);
        return r.Begin();
    }();
    --m_routineDepth;
    // Begin may have destroyed this component, so no member may be touched past this point in that
    // case.
    if (!self.Get()) return {};
    RoutineHandle h{Id(), id};
    if (running) m_routines.push_back({id, std::move(r), false});
    if (m_routineDepth == 0) DropStoppedRoutines();
    // A routine that ends before its first wait is not stored, and its caller gets an empty
    // handle.
    return running ? h : RoutineHandle{};
}

void Component::StopRoutine(RoutineHandle h) {
    // Ids are counted per component, so another component's handle could carry the same number.
    if (h.owner != Id()) return;
    for (auto& e : m_routines)
        if (e.id == h.id) e.stopped = true;
    if (m_routineDepth == 0) DropStoppedRoutines();
}

void Component::StopAllRoutines() {
    for (auto& e : m_routines) e.stopped = true;
    if (m_routineDepth == 0) DropStoppedRoutines();
}

int Component::RunningRoutines() const {
    return static_cast<int>(std::count_if(m_routines.begin(), m_routines.end(), [](auto& e) { return !e.stopped; }));
}

void Component::DropStoppedRoutines() {
    // Moving out first: a frame's destructors may call back into this component. The outermost
    // call uses a kept list; one made from inside those destructors gets its own.
    thread_local std::vector<Routine> kept;
    thread_local bool keptInUse = false;
    std::vector<Routine> nested;
    const bool outer = !keptInUse;
    std::vector<Routine>& dead = outer ? kept : nested;
    keptInUse = true;
    for (auto& e : m_routines)
        if (e.stopped) dead.push_back(std::move(e.routine));
    // Entries leave the list before their frames are destroyed, so a destructor that calls back
    // finds no dead entries in it.
    std::erase_if(m_routines, [](auto& e) { return e.stopped; });
    dead.clear();
    if (outer) keptInUse = false;
}

void Component::TickRoutines() {
    Ref<Component> self(this);
    RoutineOwnerScope owner(this, &DescribeOwner);
    ++m_routineDepth;
    // Index loop: routines started during a resume join the list and wait for the next frame.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size(); ++i) {
        if (m_routines[i].stopped) continue;
        // Resume through a local: the list may grow (and move) while the routine runs.
        Routine r = std::move(m_routines[i].routine);
        const bool running = r.Tick();
        if (!self.Get()) return;  // destroyed immediately from inside; frames are gone with it
        // Nothing is erased while the depth is above zero, so index i still means the same entry.
        // A routine stopped during its own resume is put back too, and its frame is destroyed in
        // the later drop.
        if (i < m_routines.size()) {
            m_routines[i].routine = std::move(r);
            if (!running) m_routines[i].stopped = true;
        }
    }
    --m_routineDepth;
    if (m_routineDepth == 0) DropStoppedRoutines();
}

void Component::Invoke(const std::string& name, float delay, float repeat) {
    // A negative delay counts as zero. The same name may be queued more than once, and cancelling
    // by name removes all of its entries.
    m_invokes.push_back({name, Context::Get().GetClock().GameTime() + std::max(0.f, delay), repeat});
}

void Component::CancelInvoke() { m_invokes.clear(); }

void Component::CancelInvoke(const std::string& name) {
    std::erase_if(m_invokes, [&](const PendingInvoke& p) { return p.name == name; });
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](auto& p) { return p.name == name; });
}

void Component::TickInvokes(double now) {
    // Names are collected first because a receiver may call Invoke or CancelInvoke and change
    // m_invokes.
    std::vector<std::string> due;
    for (auto& p : m_invokes) {
        if (now >= p.at) {
            due.push_back(p.name);
            // The next time is counted from the planned one, so late ticks cause no drift: due at
            // 2.0 with repeat 0.5 and ticked at 3.2, it fires once and moves to 2.5. One-shot
            // calls get -1, which the erase below looks for.
            p.at = p.repeat > 0.f ? p.at + p.repeat : -1.0;
        }
    }
    std::erase_if(m_invokes, [](const PendingInvoke& p) { return p.at < 0.0; });
    Ref<Component> self(this);
    for (auto& name : due) {
        if (!self.Get()) return;
        if (!ReceiveMessage(name)) Log::Warning("Invoke: {} has no receiver named {}", m_gameObject->Name(), name);
    }
}

}  // namespace engine
