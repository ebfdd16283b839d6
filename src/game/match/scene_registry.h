#pragma once
// One-per-scene records (the gameplay registry, the match flags): the first instance registers when
// created; a later different one removes only its own component. Found again by search when lost.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

template <class T>
class SceneRegistry : public engine::Component {
public:
    inline static engine::Ref<T> _instance;

    static T* Instance() {
        if (T* t = _instance.Get()) return t;
        if (!engine::Engine::TryGet()) return nullptr;
        T* found = engine::FindObjectOfType<T>();
        _instance = found;
        return found;
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = _instance.Get();
        if (!registered)
            _instance = self;
        else if (registered != self)
            engine::Engine::Get().GetWorld().Destroy(this);
    }
};
