/*
 * Carries an object across scene loads and gives a picture a new random fill on each enable.
 */
#include "game/menus/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"

void DontDestroyOnLoadInstance::Awake() {
    // Detached first, so it does not go down with a parent from the scene.
    gameObject()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

void RatingPngSetter::OnEnable() {
    engine::Image* img = image.Get();
    if (!img) img = GetComponent<engine::Image>();
    if (img) img->SetFillAmount(engine::Random::Global().Range(kMinFill, 1.f));
}
