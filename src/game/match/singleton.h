#pragma once
// Base of one-instance components. The first instance registers; later copies destroy their object;
// a lost registration is found again by searching the loaded scenes for an active instance.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

template <class T>
class Singleton : public engine::Component {
public:
    inline static engine::Ref<T> instance;

    // Set in the scene: the instance detaches from its parent and survives scene loads.
    bool dontDestroyOnLoad = false;

    static T* Instance() {
        if (T* t = instance.Get()) return t;
        if (!engine::Engine::TryGet()) return nullptr;
        T* found = engine::FindObjectOfType<T>();
        instance = found;
        return found;
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = instance.Get();
        if (!registered)
            instance = self;
        else if (registered != self)
            engine::Destroy(gameObject());
        if (dontDestroyOnLoad) {
            gameObject()->SetParent(nullptr, true);
            engine::DontDestroyOnLoad(gameObject());
        }
    }
    void OnDestroy() override {
        // Whoever goes, the next Instance() looks again and re-registers the survivor.
        if (instance.Get()) instance.Reset();
    }
};
