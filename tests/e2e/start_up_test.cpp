// What a start does before anyone plays: a headless run makes no sound it does not play.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) out.push_back(f.path().filename().string());
    return out;
}

}  // namespace

// Every clip made is kept in the sound cache, so an empty cache means none was synthesised.
TEST(StartUp, AHeadlessMenuRunMakesNoSound) {
    const auto dir = testing_support::MakeTempDir("crashfire-quiet-start");
    const auto r = testing_support::RunGameIn(dir, "--headless --frames 240");
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(FilesIn(dir / "cache" / "sounds").empty()) << FilesIn(dir / "cache" / "sounds").front();
}
