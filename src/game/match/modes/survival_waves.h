#pragma once
// The survival arena's rising pressure: every `waveSeconds` of the match a new wave begins, and
// each of `groups` spawns faster (its interval shrinks by `intervalScale`, down to
// `minInterval`) and, every `capEvery` waves, keeps one more car alive at once (up to `maxCap`).
// The cars a wave brings are tougher too: more health and harder rams, by `toughnessPerWave` a wave.
// Each group's pace is worked out from what the level gave it, so it never drifts with rounding.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}
class AIGroup;

class SurvivalWaves : public engine::Component {
public:
    // A group's spawn interval (seconds) and alive cap.
    struct Pace {
        float interval = 30.f;
        int cap = 3;
        bool operator==(const Pace&) const = default;
    };
    struct Rules {
        float waveSeconds = 60.f;
        float intervalScale = 0.85f;
        float minInterval = 3.f;
        int capEvery = 2;
        int maxCap = 6;
        // Each wave's new cars come with this share more health and ramming damage than the last's.
        float toughnessPerWave = 0.f;

        // How much tougher than its template a car spawned `wave` waves in is (1: as made).
        float ToughnessAt(int wave) const { return wave > 0 ? 1.f + toughnessPerWave * static_cast<float>(wave) : 1.f; }
        // The pace of a group the level started at `base`, `wave` waves in. A cap the level set
        // above `maxCap` is kept; an interval already below `minInterval` is kept too.
        Pace PaceAt(const Pace& base, int wave) const;
    };

    // Set in the level template: the groups that speed up (a boss parade may keep its own pace).
    std::vector<engine::Ref<AIGroup>> groups;
    Rules rules;

    // Raised with the new wave's number (1 is the first wave after the start).
    engine::Event<int> onWave;

    // Waves begun so far, and game seconds of the match counted so far.
    int Wave() const { return m_wave; }
    float Elapsed() const { return m_elapsed; }

protected:
    void Update() override;

private:
    void Toughen(engine::GameObject& enemy) const;
    struct Tracked {
        engine::Ref<AIGroup> group;
        Pace base;
    };
    void Apply();

    std::vector<Tracked> m_groups;
    bool m_taken = false;
    int m_wave = 0;
    float m_elapsed = 0.f;
};
