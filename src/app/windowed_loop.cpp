#include "app/windowed_loop.h"

#include <cstdio>

namespace app {

int RunWindowed(engine::Engine&, const Options&, const std::string&, RunSummary&) {
    std::fprintf(stderr, "crashfire: windowed play is not built yet; use --headless\n");
    return 1;
}

}  // namespace app
