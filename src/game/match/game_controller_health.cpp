// Health kits from the HUD and healing by a fraction, with the low-health banner.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

namespace {

const char* const kLowHealthText = "LOW HEALTH, REFILL QUICKLY";
const glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};

bool IsActive(const engine::Ref<engine::GameObject>& g) {
    engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

void SetLow(const UI& ui, bool low) {
    if (engine::GameObject* b = ui.healthRecoveryButton.Get())
        if (auto* anim = b->GetComponent<engine::Animator>()) anim->SetBool("low", low);
}

void RaiseBanner(const UI& ui) {
    if (engine::GameObject* o = ui.HealthInfoObject.Get()) o->SetActive(true);
    if (engine::Text* t = ui.HealthInfoObjectText.Get()) {
        t->SetText(kLowHealthText);
        t->SetColor(kRed);
    }
}

}  // namespace

// The kit heals by maxHP * 0.5 of maxHP, which the cap turns into full health for any truck worth
// the name. The button is hidden without kits, but keys reach here too, so no kits means no heal.
void GameController::RecoverHealth() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    DamageManager* dm = reg->Player_Damage_Component();
    if (!dm) return;
    const int kits = PlayerPrefsHandler::HealthCount();
    bool spent = false;
    if (dm->HP < static_cast<float>(dm->maxHP) && kits > 0) {
        dm->RecoverHealth(static_cast<float>(dm->maxHP) * 0.5f);
        PlayerPrefsHandler::SetHealthCount(kits - 1);
        spent = true;
    }
    const UI& ui = reg->ui;
    const float low = static_cast<float>(dm->maxHP / 10);
    if (dm->HP > low) {
        if (IsActive(ui.HealthInfoObject)) ui.HealthInfoObject->SetActive(false);
        SetLow(ui, false);
        UpdateHealthButtonUi();
        return;
    }
    if (!IsActive(ui.HealthInfoObject)) RaiseBanner(ui);
    SetLow(ui, true);
    if (spent) UpdateHealthButtonUi();  // keep the count honest even while still low
}

void GameController::RecoverHealth(float healthToRecover) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    DamageManager* dm = reg->Player_Damage_Component();
    if (!dm) return;
    if (dm->HP < static_cast<float>(dm->maxHP)) dm->RecoverHealth(healthToRecover);
    const UI& ui = reg->ui;
    const float low = static_cast<float>(dm->maxHP / 10);
    if (dm->HP > low) {
        if (IsActive(ui.HealthInfoObject)) ui.HealthInfoObject->SetActive(false);
        SetLow(ui, false);
        UpdateHealthButtonUi();
    } else if (!IsActive(ui.HealthInfoObject)) {
        // An already raised banner is left exactly as it is, "low" included.
        RaiseBanner(ui);
        SetLow(ui, true);
    }
}
