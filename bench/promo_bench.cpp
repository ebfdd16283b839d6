// What the cross-promotion costs where it runs: the names file read on the main thread when it
// arrives (the example one, and a 64 KiB file of Latin-1 noise), and a picture decoded on the
// download's worker (an example game picture, and a file claiming 5000x5000 refused from its header).
#include "game/promo/promo_records.h"

#include "engine/ui/picture_decode.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

static std::string ExampleFile(const char* name) {
    std::ifstream in(std::filesystem::path(CF_SOURCE_DIR) / "tools" / "services" / "example" / "promo" / "list1" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

static void BM_PromoReadNamesExample(benchmark::State& state) {
    const std::string body = ExampleFile("names.json");
    for (auto _ : state) benchmark::DoNotOptimize(promo_files::ReadNamesAndDescription(body));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_PromoReadNamesExample)->Unit(benchmark::kMicrosecond);

static void BM_PromoReadNamesLatin1Noise64K(benchmark::State& state) {
    std::string body = "{\"GameName1\":\"";
    for (size_t i = 0; body.size() < 64 * 1024 - 2; ++i) body += static_cast<char>(0xA0 + i % 90);
    body += "\"}";
    for (auto _ : state) benchmark::DoNotOptimize(promo_files::ReadNamesAndDescription(body));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_PromoReadNamesLatin1Noise64K)->Unit(benchmark::kMicrosecond);

static void BM_PromoDecodeGamePicture(benchmark::State& state) {
    const std::string png = ExampleFile("game1.png");
    for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePicture(png));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_PromoDecodeGamePicture)->Unit(benchmark::kMicrosecond);

static void BM_PromoRefuseClaimedHugePicture(benchmark::State& state) {
    std::string png = ExampleFile("game5.png");
    // IHDR's width and height say 5000 x 5000.
    const unsigned char side[4] = {0, 0, 0x13, 0x88};
    for (int i = 0; i < 4; ++i) png[size_t(16 + i)] = png[size_t(20 + i)] = static_cast<char>(side[i]);
    for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePicture(png, {1024, 1024}));
}
BENCHMARK(BM_PromoRefuseClaimedHugePicture)->Unit(benchmark::kMicrosecond);
