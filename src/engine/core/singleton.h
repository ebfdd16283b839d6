#pragma once
// One-instance components. The base keeps the registration of T's one instance; what happens when
// a second instance appears is the policy, chosen once per class:
//
//   class Wallet : public engine::Singleton<Wallet> {...};                                  // first wins
//   class StartUp : public engine::Singleton<StartUp, engine::Registration::NewestWins> {...};
//   class Flags : public engine::SceneRegistry<Flags> {...};                                // per scene
//
// Derived classes that override Awake, OnEnable or OnDestroy call the base's first.
#include "engine/core/context.h"
#include "engine/core/game_object.h"

namespace engine {

enum class Registration {
    // The first instance registers; a later copy destroys its own object. Losing any instance
    // clears the registration, and the next Instance() searches the loaded scenes for an active
    // one and registers it (the survivor, or a new scene's instance).
    FirstWins,
    // The instance that became active last holds the registration. The one it replaces is destroyed
    // when it survives scene loads (nothing else would ever remove it) and is left to its scene
    // otherwise. Never searched for: a replaced instance must not come back.
    NewestWins,
    // One per scene: the first instance registers; a later copy removes only its own component. An
    // instance whose object is being destroyed counts as gone, so a successor made in the same frame
    // takes over; a lost registration is found again by search.
    PerScene,
};

template <class T, Registration R = Registration::FirstWins>
class Singleton : public Component {
public:
    inline static Ref<T> instance;

    // Set before the instance wakes (in the scene, or by the class): the instance detaches from its
    // parent and survives scene loads.
    bool dontDestroyOnLoad = false;

    // The registered instance, or null.
    static T* Instance() {
        T* registered = instance.Get();
        if constexpr (R == Registration::NewestWins) {
            return registered;
        } else {
            if (registered && !Gone(registered)) return registered;
            if (!Context::TryGet()) return nullptr;
            T* found = FindObjectOfType<T>();
            instance = found;
            return found;
        }
    }

protected:
    void Awake() override {
        if constexpr (R != Registration::NewestWins) {
            T* self = static_cast<T*>(this);
            T* registered = instance.Get();
            if (!registered || Gone(registered)) {
                instance = self;
            } else if (registered != self) {
                if constexpr (R == Registration::FirstWins)
                    Destroy(gameObject());
                else
                    Context::Get().GetWorld().Destroy(this);
            }
        }
        if (dontDestroyOnLoad) {
            // Only a root object can move to the persistent scene.
            gameObject()->SetParent(nullptr, true);
            DontDestroyOnLoad(gameObject());
        }
    }

    void OnEnable() override {
        if constexpr (R == Registration::NewestWins) {
            T* self = static_cast<T*>(this);
            T* older = instance.Get();
            if (older && older != self && older->dontDestroyOnLoad) Destroy(older->gameObject());
            instance = self;
        }
    }

    void OnDestroy() override {
        if constexpr (R == Registration::FirstWins) {
            // Whoever goes, the next Instance() looks again and re-registers the survivor.
            if (instance.Get()) instance.Reset();
        } else if (instance.Get() == static_cast<T*>(this)) {
            instance.Reset();
        }
    }

private:
    static bool Gone(const T* t) {
        if constexpr (R == Registration::PerScene)
            return t->gameObject()->IsDestroyed();
        else
            return false;
    }
};

// The one-per-scene records of a scene (a registry of its objects, its per-match flags).
template <class T>
class SceneRegistry : public Singleton<T, Registration::PerScene> {
public:
    // The registry's own name for the registration.
    inline static Ref<T>& _instance = Singleton<T, Registration::PerScene>::instance;
};

}  // namespace engine
