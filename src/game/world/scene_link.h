#pragma once
// How a world component reaches the one object of its scene that implements a small interface of
// match_hooks.h, without knowing its type. The implementer registers when it wakes; otherwise the
// loaded scenes are searched and what is found is kept by handle until its object is gone. A scene
// with none (the menu, a world test) gets null, and the caller skips the call.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/runtime/engine.h"

template <class I>
class SceneLink {
public:
    static I* Get() {
        if (s_owner.Get()) return s_link;
        if (!engine::Engine::TryGet()) return nullptr;
        I* found = engine::FindObjectOfType<I>();
        s_owner = dynamic_cast<engine::Component*>(found);
        s_link = found;
        return found;
    }

    // Kept ahead of any search until its object is destroyed.
    template <class C>
    static void Register(C* implementer) {
        s_owner = implementer;
        s_link = implementer;
    }

private:
    inline static engine::Ref<engine::Component> s_owner;
    // Read only while s_owner says its object lives.
    inline static I* s_link = nullptr;
};
