#pragma once
// The engine-wide systems every run has, windowed or headless: input, UI, physics, audio, sounds.
#include <memory>

namespace engine {
class Engine;
class PhysicsWorld;
class AudioSystem;
class InputSystem;
class UiSystem;
}  // namespace engine

namespace app {

struct Services {
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::AudioSystem> audio;
    Services();
    ~Services();
};

// Headless runs get the null audio backend; windowed runs open the device (or play silently).
std::unique_ptr<Services> StartServices(engine::Engine& e, bool headless);

}  // namespace app
