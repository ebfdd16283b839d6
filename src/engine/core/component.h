#pragma once
// A behaviour attached to a GameObject. Hooks run in this order for a new object: Awake, OnEnable,
// Start (before its first Update), then each frame FixedUpdate (0..n), Update, LateUpdate;
// OnDisable and OnDestroy at the end.
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <any>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

struct RoutineHandle {
    ObjectId owner;
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Name-based messages (SendMessage) and delayed calls (Invoke) reach these receivers.
    using Receiver = std::function<void(const std::any&)>;
    void OnMessage(const std::string& name, Receiver fn);
    void OnMessage(const std::string& name, std::function<void()> fn);
    bool ReceivesMessage(const std::string& name) const { return m_receivers.count(name) > 0; }
    bool ReceiveMessage(const std::string& name, const std::any& payload = {});

    // Timed sequences: run to the first wait at once; resumed after this component's Update while
    // the object is active; stopped when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    int RunningRoutines() const;

    // Calls the receiver `name` after `delay` game seconds (repeating every `repeat` seconds if > 0).
    void Invoke(const std::string& name, float delay, float repeat = 0.f);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Physics callbacks.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    struct RoutineEntry {
        uint64_t id;
        Routine routine;
        bool stopped = false;
    };
    struct PendingInvoke {
        std::string name;
        double at;
        float repeat;
    };

    void TickRoutines();
    void TickInvokes(double now);
    void DropStoppedRoutines();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran more recently than OnDisable
    bool m_destroyCalled = false;
    bool m_inStartQueue = false;
    size_t m_behaviourIndex = SIZE_MAX;
    int m_routineDepth = 0;  // >0 while routines are being resumed
    uint64_t m_nextRoutineId = 0;
    std::vector<RoutineEntry> m_routines;
    std::vector<PendingInvoke> m_invokes;
    std::unordered_map<std::string, Receiver> m_receivers;
};

}  // namespace engine
