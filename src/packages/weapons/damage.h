#pragma once
// What a hit delivers: the message "ApplyDamage" with a DamageMessage payload, sent to the object hit
// or to its nearest parent that receives it. The weapon package knows nothing of health; whoever
// keeps health listens with OnMessage(kApplyDamage, ...).
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <any>

namespace pkg::weapons {

inline constexpr const char* kApplyDamage = "ApplyDamage";

struct DamageMessage {
    float amount = 0.f;
    engine::Ref<engine::GameObject> attacker;  // the firing rig's owner; empty for no attacker
};

// The payload of an "ApplyDamage" message, sent either as a DamageMessage or (by the package itself,
// so a hit allocates nothing: a DamageMessage is too big for std::any's own buffer) as a pointer to
// one that lives for the call. Null when the payload is neither.
inline const DamageMessage* AsDamageMessage(const std::any& payload) {
    if (const auto* p = std::any_cast<const DamageMessage*>(&payload)) return *p;
    return std::any_cast<DamageMessage>(&payload);
}
// Sends "ApplyDamage" with `message` to `receiver` itself.
inline bool SendDamage(engine::GameObject* receiver, const DamageMessage& message) {
    return receiver->SendMessage(kApplyDamage, &message);
}

// `hit`, or its nearest parent, that has an "ApplyDamage" receiver; null when none does.
engine::GameObject* FindDamageReceiver(engine::GameObject* hit);

// Sends the damage to FindDamageReceiver(hit). Returns the receiver, or null when nobody took it.
engine::GameObject* DeliverDamage(engine::GameObject* hit, float amount, engine::GameObject* attacker);

// Whether `obj` is `owner` or below it (so a rig never hurts its own vehicle).
bool IsPartOf(const engine::GameObject* obj, const engine::GameObject* owner);

}  // namespace pkg::weapons
