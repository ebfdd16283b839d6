// Any stored progress: the bytes become values for the keys the game reads (of any type, any
// number, NaN and infinities included), then the game starts on them and plays the menus or a
// match for a few seconds. Whatever was stored, it must not crash.
#include "app/options.h"
#include "app/run.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order of this list is part of the input format: a byte picks a key by its position, so
// adding or moving one changes what saved inputs mean. 29 keys are written out and 24, 8 and 6
// more are built, 67 in all, few enough for one byte to reach each.
std::vector<std::string> Keys() {
    std::vector<std::string> k = {
        "Coins", "CoinsMode", "Controls", "CurrentQualitySettings", "CurrentVolume", "FlagModeOpponents",
        "FlagModeTime", "LevelsCompleted", "MusicFlag", "NosCount", "PrivacyPolicy", "QualityLevel",
        "QualityLevelValue", "SelectedLevel", "SelectedMode", "SensitivityValue", "Sound", "SoundFlag",
        "UnlockLevel", "VibrationFlag", "VolumeValue", "bulletCount", "healthCount", "missileCount",
        "playerSelected", "IsTutorialCompleted", "SelectedUnlockedLevelWRTEnv", "IsConsentSetted", "ConsentValue"};
    for (int i = 0; i < 24; ++i) k.push_back("Vehicle" + std::to_string(i));
    for (int i = 0; i < 8; ++i) k.push_back("Achievement" + std::to_string(i) + "Claimed");
    for (int e = 0; e < 6; ++e) k.push_back("SelectedUnlockedLevelWRTEnv" + std::to_string(e));
    return k;
}

// Reads `n` bytes from the input (zeros past its end).
struct Bytes {
    const uint8_t* p;
    size_t left;
    template <class T>
    T Take() {
        // Starts at zero and copies only the bytes that are left, so a short read is padded
        // instead of running past the input. On a little-endian machine an int32_t taken from a
        // final 01 02 is 0x0201, which is 513.
        T v{};
        const size_t n = std::min(sizeof v, left);
        std::memcpy(&v, p, n);
        p += n;
        left -= n;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = Keys();
    static const int once = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return 0;
    }();
    (void)once;
    // The process id keeps fuzzers running side by side out of each other's folder. Clearing it
    // first keeps values from an earlier input out of this one.
    const fs::path dir = fs::temp_directory_path() / ("crashfire-fuzz-store-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Bytes in{data, size};
    const uint8_t scene = in.Take<uint8_t>();
    {
        // The store lives in this block only, so it is destroyed before the run gets the same
        // folder as its data.
        auto store = engine::OpenStore(dir);
        // An entry needs its key and type bytes; its value may be cut short.
        while (in.left >= 2) {
            const std::string& key = keys[in.Take<uint8_t>() % keys.size()];
            switch (in.Take<uint8_t>() % 4) {
                case 0: store->SetInt(key, in.Take<int32_t>()); break;
                case 1: store->SetFloat(key, in.Take<float>()); break;
                case 2: {
                    // std::min takes in.left by reference, so it compares what remains after the
                    // length byte is gone, whichever argument is evaluated first.
                    const size_t n = std::min<size_t>(in.Take<uint8_t>() % 32, in.left);
                    store->SetString(key, std::string(reinterpret_cast<const char*>(in.p), n));
                    in.p += n;
                    in.left -= n;
                    break;
                }
                default: {
                    static const int extremes[] = {0, -1, 1, 20, 21, 1000, std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::min()};
                    store->SetInt(key, extremes[in.Take<uint8_t>() % 8]);
                }
            }
        }
    }
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.offline = true;
    o.dataDir = dir.string();
    o.frames = 300;
    if (scene % 2) o.scene = "GamePlay";
    app::Run(o);
    fs::remove_all(dir);
    return 0;
}
