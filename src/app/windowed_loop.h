#pragma once
#include "app/frame_stats.h"
#include "app/options.h"

#include <string>

namespace engine {
class Engine;
}

namespace app {

// Opens the window, audio and input, then runs frames on the wall clock until quit.
int RunWindowed(engine::Engine& e, const Options& o, const std::string& firstScene, RunSummary& out);

}  // namespace app
