/*
 * Draws random start values from ranges and evaluates keyed curves over a particle's life. Colour
 * and number curves share one template, which differs only in the key member it reads.
 */
#include "engine/render/particle_settings.h"

#include "engine/core/random.h"

#include <algorithm>

namespace engine {

// Equal ends use up no random number, and reversed ends are accepted.
float MinMax::Sample(Random& r) const { return min == max ? min : r.Range(std::min(min, max), std::max(min, max)); }

template <class K, class V>
static V EvaluateKeys(const std::vector<K>& keys, float t, V fallback, V K::*value) {
    if (keys.empty()) return fallback;
    // Holds the first value before the first key, as the last line holds the last one. Keys must
    // be sorted by ascending t.
    if (t <= keys.front().t) return keys.front().*value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            // For keys (0, 0.5) and (0.3, 1), t = 0.15 gives f = 0.5 and the value 0.75. Keys at
            // nearly the same t make a jump.
            const float f = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.f;
            return keys[i - 1].*value + (keys[i].*value - keys[i - 1].*value) * f;
        }
    }
    return keys.back().*value;
}

glm::vec4 ColorGradient::Evaluate(float t) const { return EvaluateKeys(keys, t, glm::vec4(1.f), &Key::color); }
float FloatCurve::Evaluate(float t) const { return EvaluateKeys(keys, t, 1.f, &Key::value); }

}  // namespace engine
