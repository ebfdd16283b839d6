// The flags body is cut and read on the main thread when the answer arrives: the example file, and
// the worst a 64 KiB body can ask of the cutter (256 nested records sharing most of the body).
#include "game/ads/ad_flags_records.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

static std::string ExampleBody() {
    std::ifstream in(std::filesystem::path(CF_SOURCE_DIR) / "tools" / "services" / "example" / "ad_flags.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

static void BM_AdFlagsCutAndReadExample(benchmark::State& state) {
    const std::string body = ExampleBody();
    for (auto _ : state) {
        const ad_flags::Cut cut = ad_flags::CutRecords(body);
        for (const std::string& t : cut.texts) benchmark::DoNotOptimize(ad_flags::ReadRecord(t));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_AdFlagsCutAndReadExample)->Unit(benchmark::kMicrosecond);

static void BM_AdFlagsCutHostile64K(benchmark::State& state) {
    const size_t depth = ad_flags::kMaxRecords + 1;
    const std::string body = std::string(depth, '{') + std::string(64 * 1024 - 2 * depth, ' ') + std::string(depth, '}');
    for (auto _ : state) benchmark::DoNotOptimize(ad_flags::CutRecords(body));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_AdFlagsCutHostile64K)->Unit(benchmark::kMicrosecond);
