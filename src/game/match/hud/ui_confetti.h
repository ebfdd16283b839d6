#pragma once
// Paper confetti falling over a panel while the object is active: small coloured strips that
// flutter down and wrap round. Unscaled time; its own random stream, so the game's stays as seeded.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class RectTransform;
}

class UiConfetti : public engine::Component {
public:
    int pieces = 60;
    glm::vec2 area{1920.f, 1080.f};  // canvas units the confetti falls through

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::RectTransform> rt;
        glm::vec2 position, velocity;
        float spin, angle, phase;
    };
    float Rand(float a, float b);
    void Reset(Piece& p, bool anywhere);

    std::vector<Piece> m_pieces;
    uint32_t m_seed = 12345u;
    float m_time = 0.f;
};
