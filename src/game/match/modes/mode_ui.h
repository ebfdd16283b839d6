#pragma once
// Switching the HUD pieces the modes set, each skipped when the scene has none.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace mode_ui {

inline void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// The flag-mode widgets are the parents of their texts.
template <class T>
void SetParentActive(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get())
        if (engine::GameObject* p = t->gameObject()->Parent()) p->SetActive(on);
}

}  // namespace mode_ui
