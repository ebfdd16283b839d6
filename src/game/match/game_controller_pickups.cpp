// Item pickups: health items, money and the video offer.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/world/pickups/effect_copy.h"
#include "game/world/pickups/items.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"

namespace {

// Seconds that a collected item stays in the scene before Destroy removes it, so the object
// outlives the call that handled it.
constexpr float kItemRemoveAfter = 0.3f;
constexpr float kMoneyUpwardSeconds = 2.f;

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// Shows a scene effect and starts its particles again.
void PlayEffect(const engine::Ref<engine::GameObject>& g) {
    engine::GameObject* o = g.Get();
    if (!o) return;
    o->SetActive(true);
    // An effect still active from an earlier pickup is not changed by SetActive, so each particle
    // system is also told to play.
    for (engine::ParticleSystem* p : o->GetComponentsInChildren<engine::ParticleSystem>()) p->Play();
}

void PlayPickUpSound(GameObjectsContainer& reg) {
    if (engine::AudioSource* a = reg.pickUpAudioSource.Get()) a->PlayOneShot(reg.prefabsContainer.healthPickupAudioClip);
}

}  // namespace

// Despite its name, itemsPosition is the object that gets removed, or remembered for the video
// offer; null falls back to the item's own object. Only the two money cases use rewardAmount.
void GameController::ItemPickUp(Items* itemPickUpObject, engine::GameObject* itemsPosition, int rewardAmount) {
    if (!itemPickUpObject) return;
    if (!itemsPosition) itemsPosition = itemPickUpObject->gameObject();
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    switch (itemPickUpObject->itemType) {
        case Items::ItemType::Health:
            PlayPickUpSound(*reg);
            // Without a match state only the count is skipped; the effect and the removal still
            // follow.
            if (GameStateHandler* state = GameStateHandler::Instance()) ++state->healthKitsAvailable;
            PlayEffect(reg->particleRewardOnHealthPickUp);
            engine::Destroy(itemsPosition, kItemRemoveAfter);
            break;
        case Items::ItemType::MoneyBriefcase:
            PlayPickUpSound(*reg);
            PlayEffect(reg->particleRewardOnMoneyBriefcasePickUp);
            UpdateCoins(rewardAmount);
            engine::Destroy(itemsPosition, kItemRemoveAfter);
            break;
        case Items::ItemType::MoneyPack:
            PlayPickUpSound(*reg);
            MoveMoneyUpward();
            UpdateCoins(rewardAmount);
            engine::Destroy(itemsPosition, kItemRemoveAfter);
            break;
        // Nothing is destroyed or paid in this case: the object stays in the scene and is stored
        // in the registry, and rewardAmount goes unused.
        case Items::ItemType::ShowRewardedVideo:
            // Game time stands still behind the offer until its buttons restore it.
            reg->lastMoneyBriefCaseCollided = itemsPosition;
            SetTimeScale(0.f);
            PlayPickUpSound(*reg);
            SetActive(reg->ui.watchVideoToGetReward, true);
            SetActive(reg->ui.playerControlsPanel, false);
            break;
    }
}

// Works on a copy, so packs collected within two seconds of each other each get their own effect,
// where the briefcase replays one shared scene object. The copy goes under the source's parent and
// is destroyed after kMoneyUpwardSeconds.
void GameController::MoveMoneyUpward() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    engine::GameObject* source = reg ? reg->particleMoneyUpwords.Get() : nullptr;
    if (!source) return;
    engine::GameObject* copy = CopyEffectObject(source, source->Parent());
    copy->SetActive(true);
    engine::Destroy(copy, kMoneyUpwardSeconds);
}
