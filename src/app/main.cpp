// Crashfire's entry: parse the command line, start the engine, run the frame loop.
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    app::MarkStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return app::Run(*parsed.options);
}
