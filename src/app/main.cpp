// Crashfire's entry: parse the command line, start the engine, run the frame loop.
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/run.h"

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    app::MarkStart();
    // Big blocks (clips being made, render targets, the driver's buffers) get their own mappings and
    // go back to the system when freed. glibc's default raises this threshold after the first big
    // free, and later big blocks then sit in the heap, which keeps the peak of every one of them.
    // Above the driver's per-frame buffers (about a megabyte), so a frame maps and unmaps nothing.
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    // Fixing the threshold also fixes the trim threshold at 128 KiB, and the heap's top was then
    // given back and taken again every frame (page faults that cost a low-quality frame a third).
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return app::Run(*parsed.options);
}
