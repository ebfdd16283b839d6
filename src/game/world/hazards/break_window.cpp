/*
 * Breaks the pane once, on the first touch by a player or enemy vehicle: the intact look, the
 * colliders and the body go, the shattered glass shows, and the object is removed after a delay.
 * Until then a pane with a body is put to sleep a few seconds after Start.
 */
#include "game/world/hazards/break_window.h"

#include "game/world/constants.h"
#include "game/world/hazards/blast_shake.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

void BreakWindow::Awake() {
    // Invoke in Start reaches this by name. The body is looked up only when the message arrives,
    // because a break before then has already destroyed it.
    OnMessage("SleepBody", [this] {
        if (auto* body = GetComponent<engine::Rigidbody>()) body->Sleep();
    });
}

void BreakWindow::Start() {
    if (GetComponent<engine::Rigidbody>()) Invoke("SleepBody", kSleepAfter);
}

void BreakWindow::OnTriggerEnter(engine::Collider* other) {
    if (!other || m_broken) return;
    // The body's object carries the vehicle's tag; its colliders may carry others.
    engine::GameObject* g = other->gameObject();
    if (engine::Rigidbody* body = g->GetComponentInParent<engine::Rigidbody>()) g = body->gameObject();
    if (g->CompareTag(Constants::playerTag)) {
        if (engine::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(false);
    } else if (g->CompareTag(Constants::enemyTag)) {
        if (auto* r = GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    } else {
        return;
    }
    // Set only after the tag checks, so another object touching the pane does not use up its one
    // break.
    m_broken = true;
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
    // Destroys the body component alone; the window object stays until the delayed Destroy below.
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::TheWorld().Destroy(body);
    if (engine::GameObject* glass = breakAbleObject.Get()) glass->SetActive(true);
    pkg::fx::SoundEffects::Play("GlassBreak", transform().Position());
    BlastShake::At(transform().Position(), BlastShake::kWindow);
    engine::Destroy(gameObject(), kDestroyAfter);
}
