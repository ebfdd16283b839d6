/*
 * Builds shell command lines for the game, runs them through popen, and returns the exit code with
 * the captured output. The public functions differ in who owns the data folder and what feeds
 * standard input; all end in RunShell.
 */
#include "support/run_game.h"

#include "support/engine_fixture.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

GameRun RunGame(const std::string& args, bool offscreen, const std::string& env) {
    const auto dir = MakeTempDir("crashfire-run");
    GameRun r = RunGameIn(dir, args, offscreen, env);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing and losing the result.
    std::filesystem::remove_all(dir, ec);
    return r;
}

namespace {

GameRun RunShell(const std::string& cmd) {
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Waits for the child only after reading to end of file; waiting first could hang on a full
    // pipe.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string GameCommand(const std::filesystem::path& dir, const std::string& args) {
    return std::string(CF_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
}

}  // namespace

GameRun RunGameIn(const std::filesystem::path& dir, const std::string& args, bool offscreen, const std::string& env) {
    // The offscreen assignments follow env, so they win when both set the same variable.
    std::string cmd = env.empty() ? "" : env + " ";
    if (offscreen) cmd += "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    return RunShell(cmd + GameCommand(dir, args));
}

GameRun RunMenuFor(const std::filesystem::path& dir, double wallSeconds, const std::string& args) {
    const std::string step = R"(printf '%s\n' '{"cmd":"step","frames":30}')";
    // The sleep holds the pipe open between the two 30-frame steps. The game is last in the
    // pipeline, so its exit code is the one reported.
    const std::string feed = "(" + step + "; sleep " + std::to_string(wallSeconds) + "; " + step +
                             R"(; printf '%s\n' '{"cmd":"quit"}') | )";
    return RunShell(feed + GameCommand(dir, "--headless --scene MainMenu --automation " + args));
}

}  // namespace testing_support
