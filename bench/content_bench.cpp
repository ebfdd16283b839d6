// Loading and checking all of data/ at start: every file parsed, every field checked.
#include "content/data/content_db.h"

#include <benchmark/benchmark.h>

static void BM_LoadContent(benchmark::State& state) {
    const auto dir = std::filesystem::path(CF_SOURCE_DIR) / "data";
    int64_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") bytes += static_cast<int64_t>(e.file_size());
    for (auto _ : state) {
        content::ContentDb db = content::LoadContent(dir);
        benchmark::DoNotOptimize(db.careerLevels.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
// Real time: the parse runs on worker threads, so the main thread's CPU time undercounts it.
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond)->UseRealTime();
