#pragma once
// A coin on the road: pays a fixed amount into the wallet, hides, and its placement (the coin's
// grandparent) goes away after 1 s and comes back 20 s after the pickup, collectible again.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
}  // namespace engine

class CoinsPickUp : public engine::Component {
public:
    static constexpr int kCoins = 100;
    static constexpr float kHideAfter = 1.f;
    static constexpr float kRespawnAfter = 20.f;

    engine::AudioClip* pickUpSound = nullptr;
    // Every coin pays this; set again when the coin is made and before its first frame.
    int coinsToPick = kCoins;
    engine::Ref<engine::GameObject> coinsParticleEffect;

    engine::AudioSource* AudioPlayer() const { return m_audio.Get(); }

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    engine::Ref<engine::AudioSource> m_audio;
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::MeshRenderer> m_renderer;
};
