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

// A headless run of the main menu driven through the QA interface: a few frames (requests go out),
// `wallSeconds` of wall time with the game waiting for its next command (the network threads work
// on), a few frames more (answers are taken in) and a clean quit. Headless frames take next to no
// time, and a headless run's clocks count frames, so only this waits for a loopback answer.
GameRun RunMenuFor(const std::filesystem::path& dataDir, double wallSeconds, const std::string& args);

}  // namespace testing_support
