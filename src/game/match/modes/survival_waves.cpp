/*
 * Counts match time into waves and makes the tracked groups harder with each one. The first Update
 * records every live group's original pace and listens for its spawns; later frames add time,
 * raise onWave and rewrite the paces. Spawned cars are strengthened as they arrive, by the wave
 * running then, so cars already on the field keep their values.
 */
#include "game/match/modes/survival_waves.h"

#include "game/match/game_state_handler.h"
#include "game/world/ai_group.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

SurvivalWaves::Pace SurvivalWaves::Rules::PaceAt(const Pace& base, int wave) const {
    Pace p = base;
    if (wave <= 0) return p;
    // With a base of 30 s and cap 3, scale 0.85 and capEvery 2, wave 2 gives 30 * 0.7225 = 21.675
    // s and a cap of 3 + 2 / 2 = 4.
    if (p.interval > minInterval)
        p.interval = std::max(minInterval, base.interval * std::pow(intervalScale, static_cast<float>(wave)));
    if (capEvery > 0 && p.cap < maxCap) p.cap = std::min(maxCap, base.cap + wave / capEvery);
    return p;
}

void SurvivalWaves::Update() {
    if (!m_taken) {
        // Each group's pace as the level made it, asleep or awake.
        m_taken = true;
        engine::Ref<SurvivalWaves> self(this);
        for (const auto& ref : groups)
            if (AIGroup* g = ref.Get()) {
                m_groups.push_back({ref, Pace{g->m_SpawnInterval, g->m_MaxCountAtATime}});
                g->onSpawned.AddListener([self](engine::GameObject* enemy) {
                    if (SurvivalWaves* w = self.Get(); w && enemy) w->Toughen(*enemy);
                });
            }
    }
    // A length of zero or less turns waves off; without this return the loop below would never
    // end.
    if (rules.waveSeconds <= 0.f) return;
    // The run is over once the win or the fail has started: the last wave is the one it reached.
    if (const GameStateHandler* state = GameStateHandler::Instance(); state && state->OutcomeDecided()) return;
    m_elapsed += engine::Time::DeltaTime();
    bool changed = false;
    // Wave n starts at n * waveSeconds, so a long frame can begin several, each raising onWave.
    // Listeners already see the new Wave(), but the groups get their new pace only after the loop,
    // once.
    while (m_elapsed >= rules.waveSeconds * static_cast<float>(m_wave + 1)) {
        ++m_wave;
        changed = true;
        engine::Log::Info("survival: wave {} at {:.1f} s", m_wave, m_elapsed);
        onWave.Invoke(m_wave);
    }
    if (changed) Apply();
}

void SurvivalWaves::Toughen(engine::GameObject& enemy) const {
    const float k = rules.ToughnessAt(m_wave);
    if (k == 1.f) return;
    DamageManager* dm = enemy.GetComponent<DamageManager>();
    if (!dm) return;
    dm->HP *= k;
    // The cast drops the fraction: a factor of 1.5 turns 125 into 187.
    dm->maxHP = static_cast<int>(static_cast<float>(dm->maxHP) * k);
    dm->hitDamage = static_cast<int>(static_cast<float>(dm->hitDamage) * k);
}

void SurvivalWaves::Apply() {
    for (const Tracked& t : m_groups) {
        AIGroup* g = t.group.Get();
        if (!g) continue;
        const Pace p = rules.PaceAt(t.base, m_wave);
        g->m_SpawnInterval = p.interval;
        g->m_MaxCountAtATime = p.cap;
    }
}
