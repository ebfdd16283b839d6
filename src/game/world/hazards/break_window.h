#pragma once
// A pane of glass that shatters when a truck or an enemy car drives through its trigger: the pane
// goes, the shattered glass (`breakAbleObject`) shows, and the window object is gone 8 s later.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class BreakWindow : public engine::Component {
public:
    static constexpr float kSleepAfter = 5.f;
    static constexpr float kDestroyAfter = 8.f;

    // The shattered glass, inactive until the pane breaks.
    engine::Ref<engine::GameObject> breakAbleObject;
    // The pane hidden when the player breaks it (an enemy hides the window object's own renderer).
    engine::Ref<engine::MeshRenderer> meshRenderer;

    bool Broken() const { return m_broken; }

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_broken = false;
};
