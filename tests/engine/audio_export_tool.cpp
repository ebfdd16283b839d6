// Not a test: writes every clip as WAV for listening and for checking levels with sox.
//   crashfire_engine_tests --gtest_also_run_disabled_tests --gtest_filter='AudioTool.*'
// The folder is $CF_AUDIO_EXPORT_DIR, or audio_export/ in the build folder.
#include "engine/audio/sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(AudioTool, DISABLED_ExportAllClips) {
    const char* env = std::getenv("CF_AUDIO_EXPORT_DIR");
    const std::filesystem::path dir = env ? env : std::filesystem::path(CF_BINARY_DIR) / "audio_export";
    const int n = engine::Sounds::ExportAll(dir);
    std::printf("wrote %d clips to %s\n", n, dir.string().c_str());
    EXPECT_EQ(n, static_cast<int>(engine::Sounds::Names().size()));
}
