#include "game/match/modes/survival_hud.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/level_controller.h"
#include "game/match/modes/survival_waves.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

#include <cmath>

std::string SurvivalHud::WaveLine(int wave) { return "WAVE " + std::to_string(wave); }

std::string SurvivalHud::LastedLine(float seconds, int wave) {
    const long long s = seconds > 0.f ? static_cast<long long>(std::floor(seconds)) : 0;
    const long long sec = s % 60;
    return "LASTED " + std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec) + " - " + WaveLine(wave);
}

void SurvivalHud::Update() {
    if (!m_hooked) Hook();
}

// The level is built when the match starts, after the HUD: the waves are looked for once there is
// a controller with a level.
void SurvivalHud::Hook() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    GameController* gc = GameController::Instance();
    if (!reg || !gc) return;
    LevelController* lc = reg->levelController.Get();
    if (!lc) return;
    m_hooked = true;
    SurvivalWaves* waves = lc->gameObject()->GetComponent<SurvivalWaves>();
    if (!waves) return;
    m_waves = waves;
    engine::Ref<SurvivalHud> self(this);
    waves->onWave.AddListener([self](int wave) {
        SurvivalHud* hud = self.Get();
        if (!hud) return;
        if (engine::Text* t = hud->waveBannerText.Get()) t->SetText(WaveLine(wave));
        if (engine::GameObject* b = hud->waveBanner.Get()) {
            // Off and on again, so a banner still up starts its time over.
            b->SetActive(false);
            b->SetActive(true);
        }
    });
    gc->onLevelFail.AddListener([self] {
        SurvivalHud* hud = self.Get();
        SurvivalWaves* w = hud ? hud->m_waves.Get() : nullptr;
        if (!w) return;
        if (engine::GameObject* b = hud->waveBanner.Get()) b->SetActive(false);
        if (engine::Text* t = hud->lastedText.Get()) t->SetText(LastedLine(w->Elapsed(), w->Wave()));
    });
}
