// Any bytes as a command line (arguments split at newlines): parsing ends in options or an exit
// code with a message, and the options it accepts are ones a run can keep to.
#include "app/options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (args.back().empty()) args.pop_back();
    const app::ParseResult r = app::ParseOptions(args);
    if (!r.options) {
        if (r.exitCode != 0 && r.exitCode != 2) std::abort();
        if (r.message.empty()) std::abort();
        return 0;
    }
    const app::Options& o = *r.options;
    if (!std::isfinite(o.dt) || o.dt <= 0.f || o.dt > 1.f) std::abort();
    if (!std::isfinite(o.seconds) && o.seconds != -1) std::abort();
    if (o.frames < -1 || o.quality > 2 || o.mode > 2 || o.level > 19 || o.matches < 0) std::abort();
    if (o.windowWidth < 160 || o.windowHeight < 120) std::abort();
    return 0;
}
