#pragma once
// Runs the game binary with arguments (its own fresh data folder) and collects stdout.
#include <filesystem>
#include <string>

namespace testing_support {

struct GameRun {
    int code = -1;    // exit code, -1 when it did not exit normally
    std::string out;  // standard output
};

// `offscreen`: draw with SDL's offscreen driver and a dummy audio device (no display needed).
// `env`: variable assignments for the game's environment ("NAME=value ...").
GameRun RunGame(const std::string& args, bool offscreen = false, const std::string& env = "");
// The same with a data folder the caller owns (kept afterwards, so the store can be read).
GameRun RunGameIn(const std::filesystem::path& dataDir, const std::string& args, bool offscreen = false,
                  const std::string& env = "");

// Arguments for a headless run of the main menu that lasts `realSeconds` of wall time and quits:
// headless frames take next to no time, so a frame count cannot wait for a loopback answer.
std::string MenuRunFor(const std::filesystem::path& dataDir, double realSeconds);

}  // namespace testing_support
