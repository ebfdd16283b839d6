/*
 * Shakes a transform with smooth noise whose strength follows a decaying trauma value.
 * InduceStress raises the trauma; Update writes the base placement plus an offset and remembers
 * what it wrote, which lets the next frame tell an outside move from its own. When the trauma is
 * spent, Remove takes the offset off. Receivers are listed in a slot of the engine context, which
 * blasts can walk.
 */
#include "game/world/stress_receiver.h"

#include "game/world/perlin_noise.h"

#include "engine/core/context.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Noise channel k at time t, in [-1, 1].
float N(int k, float t) { return noise::Perlin(static_cast<float>(k), t) * 2.f - 1.f; }

struct Receivers {
    std::vector<engine::Ref<StressReceiver>> list;
};

std::vector<engine::Ref<StressReceiver>>& List() { return engine::Context::Get().Slot<Receivers>().list; }

}  // namespace

const std::vector<engine::Ref<StressReceiver>>& StressReceiver::All() { return List(); }

void StressReceiver::OnEnable() {
    engine::Singleton<StressReceiver, engine::Registration::NewestWins>::OnEnable();
    auto& list = List();
    // Enabling twice must not list a receiver twice, or a walk over the list would shake it
    // double.
    for (const auto& r : list)
        if (r.Get() == this) return;
    list.emplace_back(this);
}

void StressReceiver::OnDisable() {
    auto& list = List();
    // Also drops entries whose object is gone. Stepping i back after an erase keeps the element
    // that moved into its place from being skipped; at index 0 the unsigned wrap is undone by the
    // loop's increment.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == this || !list[i].Get()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
}

void StressReceiver::InduceStress(float Stress) { _trauma = Clamp01(_trauma + Stress); }

void StressReceiver::Update() {
    // An exponent above 1 softens small trauma: 0.5 gives 0.5 with exponent 1 but 0.25 with
    // exponent 2.
    const float s = std::pow(_trauma, TraumaExponent);
    if (s > 0.f) {
        engine::Transform& t = transform();
        // The base is captured on the first shaken frame only. Later, if base 10 plus offset 0.5
        // was written as 10.5 and someone sets 12.5, the base becomes 12.
        if (!m_applied) {
            m_basePosition = t.LocalPosition();
            m_baseRotation = t.LocalRotation();
        } else {
            // Moved by someone else since the last frame: carry the shake over onto the new placement.
            if (t.LocalPosition() != m_writtenPosition) m_basePosition = t.LocalPosition() - _lastPosition;
            // The shake was multiplied on the right, so its inverse must go on the right as well.
            if (t.LocalRotation() != m_writtenRotation)
                m_baseRotation = t.LocalRotation() * glm::inverse(engine::EulerToQuat(_lastRotation));
        }
        const float time = static_cast<float>(engine::Time::GameTime()) * 25.f;
        // Separate noise channels, 0 to 2 here and 3 to 5 for rotation, keep the axes from moving
        // in step.
        const glm::vec3 P = MaximumTranslationShake * glm::vec3(N(0, time), N(1, time), N(2, time)) * s;
        const glm::vec3 A = MaximumAngularShake * glm::vec3(N(3, time), N(4, time), N(5, time)) * s;
        t.SetLocalPosition(m_basePosition + P);
        t.SetLocalRotation(m_baseRotation * engine::EulerToQuat(A));
        // Read back from the transform, so the exact comparison in the next frame still holds if
        // the setter adjusts the value.
        m_writtenPosition = t.LocalPosition();
        m_writtenRotation = t.LocalRotation();
        _lastPosition = P;
        _lastRotation = A;
        m_applied = true;
        _trauma = Clamp01(_trauma - engine::Time::DeltaTime());
    } else if (m_applied || _lastPosition != glm::vec3(0.f) || _lastRotation != glm::vec3(0.f)) {
        Remove();
    }
}

void StressReceiver::Remove() {
    engine::Transform& t = transform();
    if (m_applied) {
        // An untouched transform gets the stored base back exactly, with no rounding left over
        // from a subtraction. If it was moved since, only the offset is taken off and the move is
        // kept.
        t.SetLocalPosition(t.LocalPosition() == m_writtenPosition ? m_basePosition : t.LocalPosition() - _lastPosition);
        t.SetLocalRotation(t.LocalRotation() == m_writtenRotation
                               ? m_baseRotation
                               : t.LocalRotation() * glm::inverse(engine::EulerToQuat(_lastRotation)));
    }
    _lastPosition = glm::vec3(0.f);
    _lastRotation = glm::vec3(0.f);
    m_applied = false;
}
