#pragma once
// A spot where a pickup or item comes back: it places its template at once, and each time the
// placed one is gone (collected and destroyed) a fresh one stands there `respawnSeconds` of game
// time later. Coins cycle by themselves; this is for what is used up.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
}

class CollectibleRespawn : public engine::Component {
public:
    // Set in the level template.
    std::string templateName;
    float respawnSeconds = 45.f;
    // Bullet and missile packs grant this × 100; below 0: the template's own.
    float healthValuePercentage = -1.f;

    // The one standing now (until collected), and how many have been placed so far.
    engine::GameObject* Current() const { return m_part.Get() ? m_current.Get() : nullptr; }
    int Placed() const { return m_placed; }

    // Places one now (under this object, at its position).
    engine::GameObject* Place();

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> m_current;
    engine::Ref<engine::GameObject> m_part;
    float m_gone = 0.f;
    int m_placed = 0;
};
