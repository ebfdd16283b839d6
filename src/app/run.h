#pragma once
#include "app/frame_stats.h"
#include "app/options.h"

namespace app {

// Runs the game with these options; returns the process exit code.
int Run(const Options& o);

// The report printed by --report json.
std::string ReportJson(const RunSummary& s);

}  // namespace app
