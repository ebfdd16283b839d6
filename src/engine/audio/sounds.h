#pragma once
// The game's sounds by name, synthesized from the recipes in synth/ with the tuning and scores in
// data/audio/ (sounds.json lists every clip). Get() hands out the clip at once; its samples are made
// the first time something uses them (plays it, asks its length), or ahead of time on a worker
// thread by PreloadAsync(); either way each is made once and lives until the process ends. So a
// run that never plays a sound (headless, a menu nobody taps) synthesises nothing.
// With a cache folder set, a made clip is kept there and later starts read it instead of making it
// again, until the recipes, their data or the synthesis code change.
//
//   AudioClip* boom = Sounds::Get("explosion");
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sounds {
public:
    // The clip called `name`, made on first use; null (logged once) when no such sound exists.
    static AudioClip* Get(const std::string& name);
    // The clip if it is made already; else null, and the background preload is started, so a caller
    // that must not wait (music that may start a moment late) asks again next frame.
    static AudioClip* TryGet(const std::string& name);
    // Every sound the data lists, short effects first and music last.
    static std::vector<std::string> Names();
    // Starts making every clip on a worker thread; using a clip still being made waits for it.
    static void PreloadAsync();
    static void WaitForPreload();
    // Stops the preload at once (the clip being made is dropped): for an exit.
    static void StopPreload();
    static bool IsMade(const std::string& name);

    // A fresh clip, not kept. Problems in the data (wrong types, unknown fields) go to `problems`
    // when given, else to the log.
    static std::unique_ptr<AudioClip> Synthesize(const std::string& name,
                                                 std::vector<std::string>* problems = nullptr);
    // Writes every clip as <dir>/<name>.wav (a tool for listening and checking levels); returns how many.
    static int ExportAll(const std::filesystem::path& dir);

    // The folder holding audio/sounds.json (default: the source tree's data/). Set before first use.
    static void SetDataDir(const std::filesystem::path& dir);
    static std::filesystem::path DataDir();
    // Where made clips are kept between starts; empty (the default) keeps none.
    static void SetCacheDir(const std::filesystem::path& dir);

    // The cache itself. The key covers every file of <dataDir>/audio and the synthesis code. A read
    // gives null for a missing, damaged or differently keyed file; a write never leaves half a file.
    static uint64_t RecipeKey(const std::filesystem::path& dataDir);
    static std::unique_ptr<AudioClip> ReadCached(const std::filesystem::path& dir, const std::string& name,
                                                 uint64_t key);
    static void WriteCached(const std::filesystem::path& dir, const AudioClip& clip, uint64_t key);
};

}  // namespace engine
