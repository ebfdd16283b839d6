#pragma once
#include "app/frame_stats.h"
#include "app/options.h"

#include <string>

namespace engine {
class Engine;
}

namespace app {

bool StopRequested();

// True when the run should end after `frames` frames and `unscaledSeconds` seconds.
bool RunLimitReached(const Options& o, long long frames, double unscaledSeconds);

// Fills the exit report and tears the loaded scenes down.
void FinishRun(engine::Engine& e, const FrameStats& stats, long long frames, double wallSeconds, RunSummary& out);

// Fixed frame delta; real time advances by the same delta, so real-time waits are deterministic.
int RunHeadless(engine::Engine& e, const Options& o, const std::string& firstScene, RunSummary& out);

}  // namespace app
