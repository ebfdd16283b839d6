// BM_GameStart  the game binary itself, as a player starts it: `--frames 2` of the main menu at
// 1280x720 on SDL's offscreen driver, whole process from spawn to exit, and the first frame
// (`first_frame_seconds` of its report). Arg 0: a fresh data folder each run (the first start);
// arg 1: one folder for every run (each a second start, its sound cache filled).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double wallSeconds = 0;
    double firstFrameSeconds = 0;
};

// One run of the game; false when it did not start or exit cleanly.
bool RunOnce(const std::filesystem::path& dataDir, Start& out) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::filesystem::path report = dataDir.parent_path() / (dataDir.filename().string() + ".json");
    std::vector<std::string> args = {CF_GAME_EXE, "--frames", "2", "--report", "json", "--window", "1280x720",
                                     "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, CF_GAME_EXE, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    out.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(report);
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !j.is_object() || !j.contains("first_frame_seconds"))
        return false;
    out.firstFrameSeconds = j["first_frame_seconds"].get<double>();
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_GameStart(benchmark::State& state) {
    const bool shared = state.range(0) == 1;
    const auto root = std::filesystem::temp_directory_path() / ("cf-start-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const auto sharedDir = root / "shared";
    Start s;
    if (shared && !RunOnce(sharedDir, s)) return state.SkipWithError("the game did not run");  // fills it
    std::vector<double> wall, first;
    int n = 0;
    for (auto _ : state) {
        const auto dir = shared ? sharedDir : root / ("fresh-" + std::to_string(n++));
        if (!RunOnce(dir, s)) return state.SkipWithError("the game did not run");
        if (!shared) std::filesystem::remove_all(dir);
        wall.push_back(s.wallSeconds);
        first.push_back(s.firstFrameSeconds);
        state.SetIterationTime(s.wallSeconds);
    }
    std::filesystem::remove_all(root);
    state.counters["whole_run_s"] = Median(wall);
    state.counters["first_frame_s"] = Median(first);
    state.SetLabel(shared ? "second start (shared data folder)" : "first start (fresh data folder)");
}
BENCHMARK(BM_GameStart)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
