/*
 * Finds who takes a hit by climbing from the struck object to the nearest receiver, and sends the
 * damage there.
 */
#include "packages/weapons/damage.h"

namespace pkg::weapons {

using engine::GameObject;

GameObject* FindDamageReceiver(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->Parent())
        if (g->HasReceiver(kApplyDamage)) return g;
    return nullptr;
}

GameObject* DeliverDamage(GameObject* hit, float amount, GameObject* attacker) {
    GameObject* receiver = FindDamageReceiver(hit);
    if (!receiver) return nullptr;
    // Handling the message may destroy the receiver, so the result is read back through a Ref, not
    // the raw pointer.
    engine::Ref<GameObject> keep(receiver);
    SendDamage(receiver, DamageMessage{amount, engine::Ref<GameObject>(attacker)});
    return keep.Get();
}

bool IsPartOf(const GameObject* obj, const GameObject* owner) {
    return obj && owner && obj->transform().IsChildOf(&owner->transform());
}

}  // namespace pkg::weapons
