#include "app/services.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sounds.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_system.h"

namespace app {

Services::Services() = default;

Services::~Services() {
    // Audio first: its voices refer to clips owned by scene objects' sources. The process ends
    // right after, so the device is not closed: that waits for SDL to drain a silence.
    if (audio) audio->Backend().LeaveOpenAtExit();
    audio.reset();
    // A short run can end while the preload worker still synthesises: stop it now (nobody heard
    // those sounds), before the process tears down the statics it reads (the recipe table).
    engine::Sounds::StopPreload();
    physics.reset();
    ui.reset();
    input.reset();
}

std::unique_ptr<Services> StartServices(engine::Engine& e, bool headless) {
    auto s = std::make_unique<Services>();
    // Input rolls its edges first, then the UI hands pointers to widgets, before any game update.
    s->input = std::make_unique<engine::InputSystem>();
    e.AddSystem(s->input.get());
    s->ui = std::make_unique<engine::UiSystem>();
    e.AddSystem(s->ui.get());
    s->physics = std::make_unique<engine::PhysicsWorld>(e);
    engine::AudioSystemOptions ao;
    ao.headless = headless;
    s->audio = std::make_unique<engine::AudioSystem>(e, ao);
    // Windowed, sounds are synthesised on a worker while the first scene builds; headless runs
    // make the few they use on demand.
    if (!headless) engine::Sounds::PreloadAsync();
    return s;
}

}  // namespace app
