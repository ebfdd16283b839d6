#pragma once
// A consumable on the road (health kit, bullet pack, missile pack, nitro can): driving through it
// adds to the stored inventory, shows a banner and a truck effect, refreshes the HUD, and takes
// the whole placement (the pickup's grandparent) away a second later.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
}  // namespace engine

class PickUp : public engine::Component {
public:
    enum class PickUpType { Health = 0, Bullets = 1, Missile = 2, NOS = 3 };

    engine::AudioClip* pickUpSound = nullptr;
    PickUpType pickUpType = PickUpType::Health;
    // For bullet and missile packs, this times 100 (truncated) is the number of rounds granted.
    float healthValuePercentage = 0.25f;

    // Game seconds the health banner shows, and until the placement goes.
    static constexpr float kHealthBannerSeconds = 3.f;
    static constexpr float kRemoveAfter = 1.f;

    // Hides the health banner.
    void DisableHealthObject();
    // Rounds a bullet or missile pack grants.
    int AmmoAmount() const;
    engine::AudioSource* AudioPlayer() const { return m_audio.Get(); }

    void OnTriggerEnter(engine::Collider* other) override;

    // The pickups active in the scene, so the HUD can point at the nearest ammunition without
    // searching the scene every frame.
    static const std::vector<PickUp*>& Live() { return s_live; }
    bool IsAmmo() const { return pickUpType == PickUpType::Bullets || pickUpType == PickUpType::Missile; }
    // Still there to be driven through (a collected one waits a second to go).
    bool Collectible() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Collect(engine::GameObject* truck);

    engine::Ref<engine::AudioSource> m_audio;
    inline static std::vector<PickUp*> s_live;
};
