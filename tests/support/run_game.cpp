#include "support/run_game.h"

#include "support/engine_fixture.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace testing_support {

GameRun RunGame(const std::string& args, bool offscreen, const std::string& env) {
    const auto dir = MakeTempDir("crashfire-run");
    GameRun r = RunGameIn(dir, args, offscreen, env);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

GameRun RunGameIn(const std::filesystem::path& dir, const std::string& args, bool offscreen, const std::string& env) {
    std::string cmd = env.empty() ? "" : env + " ";
    if (offscreen) cmd += "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    cmd += std::string(CF_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string MenuRunFor(const std::filesystem::path& dataDir, double realSeconds) {
    const std::filesystem::path script = dataDir / "menu_run.jsonl";
    std::ofstream(script) << R"({"cmd":"run","clock":"real","seconds":)" << realSeconds << "}\n"
                          << R"({"cmd":"quit"})" << "\n";
    return "--headless --scene MainMenu --automation < " + script.string() + " ";
}

}  // namespace testing_support
