/*
 * Runs an action after a delay from a routine on a throwaway object, which destroys itself once
 * the action has run.
 */
#include "game/world/pickups/pick_up_timer.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

void PickUpTimer::After(float gameSeconds, std::function<void()> action) {
    engine::GameObject* holder = engine::GameObject::Create("PickUpTimer");
    auto* timer = holder->AddComponent<PickUpTimer>();
    timer->StartRoutine(timer->Run(gameSeconds, std::move(action)));
}

// The action is taken by value so that the suspended routine owns it throughout the wait.
engine::Routine PickUpTimer::Run(float gameSeconds, std::function<void()> action) {
    co_await engine::Wait(gameSeconds);
    if (action) action();
    engine::Destroy(gameObject());
}
