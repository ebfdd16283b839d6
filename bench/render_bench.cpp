// Renderer benchmarks on SDL's offscreen driver (Mesa llvmpipe, no display needed):
//   BM_RenderCpu      200 lit meshes, 1,000 particles, 150 UI quads: CPU time per frame for
//                     culling/batching/packing ("gather_ms") and GL submission ("submit_ms"), with
//                     the wait for the GPU after it (glFinish) reported apart ("gpu_ms").
//   BM_ShowcaseFrame  the render showcase at 1280x720 per quality level: whole frame (CPU + glFinish)
//                     per frame, median and 95th percentile.
//   BM_FirstFrame     a child process from exec to the showcase's first finished frame.
#include "content/showcase/render_showcase.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/window/window.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Window, renderer and engine for one benchmark; the order of members is the teardown order.
struct Stage {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Engine> engine;
    std::string error;

    bool Open(int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{});  // the window reports its size to it
        engine::WindowConfig cfg;
        cfg.width = w;
        cfg.height = h;
        cfg.vsync = false;
        window = engine::Window::Create(cfg, &error);
        if (!window) return false;
        engine::RendererOptions opt;
        opt.pace = false;
        opt.present = false;
        renderer = engine::Renderer::Create(*window, opt, &error);
        return renderer != nullptr;
    }
    ~Stage() {
        engine.reset();  // objects first, while GL is alive
        renderer.reset();
        window.reset();
    }
};

class QuadUi : public engine::UiRenderSource {
public:
    explicit QuadUi(int quads) {
        auto tex = std::make_shared<engine::Texture>();
        tex->width = tex->height = 8;
        tex->rgba.assign(8 * 8 * 4, 200);
        for (int i = 0; i < quads; ++i) {
            const float x = 20.f + (i % 15) * 80.f, y = 20.f + (i / 15) * 60.f;
            const auto base = static_cast<uint32_t>(list.vertices.size());
            const glm::u8vec4 c(255, 255, 255, 180);
            list.vertices.push_back({{x, y}, {0, 0}, c});
            list.vertices.push_back({{x + 70, y}, {1, 0}, c});
            list.vertices.push_back({{x + 70, y + 50}, {1, 1}, c});
            list.vertices.push_back({{x, y + 50}, {0, 1}, c});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + k);
        }
        // A few batches, the way a real screen breaks on texture and clip changes.
        const auto n = static_cast<uint32_t>(list.indices.size());
        list.batches.push_back({nullptr, 0, n / 3, false, {}});
        list.batches.push_back({tex, n / 3, n / 3, false, {}});
        list.batches.push_back({tex, 2 * (n / 3), n - 2 * (n / 3), true, {0, 0, 1280, 600}});
    }
    const engine::UiDrawList& BuildDrawList(glm::ivec2 size) override {
        list.screenSize = size;
        return list;
    }
    engine::UiDrawList list;
};

void BM_RenderCpu(benchmark::State& state) {
    Stage s;
    const int width = static_cast<int>(state.range(1));
    if (!s.Open(width, width * 9 / 16)) return state.SkipWithError(s.error.c_str());
    engine::QualitySettings::SetLevel(static_cast<int>(state.range(0)));
    content::BuildRenderBenchScene(200, 1000);
    QuadUi ui(150);
    s.renderer->SetUiSource(&ui);
    s.renderer->Options().measureGpu = true;
    for (int i = 0; i < 240; ++i) s.engine->Step(1.f / 60.f);  // let the particles fill up
    s.renderer->Prewarm();
    double gather = 0, submit = 0, gpu = 0;
    engine::RenderStats last;
    for (auto _ : state) {
        s.engine->Step(1.f / 60.f);
        s.renderer->DrawFrame();
        last = s.renderer->Stats();
        gather += last.gatherMs;
        submit += last.submitMs;
        gpu += last.gpuWaitMs;
        state.SetIterationTime((last.gatherMs + last.submitMs) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gather_ms"] = gather / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["cpu_ms"] = (gather + submit) / n;
    state.counters["gpu_ms"] = gpu / n;
    state.counters["meshes"] = last.visibleMeshes;
    state.counters["batches"] = last.batches;
    state.counters["draws"] = last.drawCalls;
    state.counters["particles"] = last.particles;
    state.counters["ui_batches"] = last.uiBatches;
}
// Args: quality level, window width. A tiny window leaves the software rasteriser almost idle,
// so what remains of submit_ms is API calls plus llvmpipe's vertex shading.
BENCHMARK(BM_RenderCpu)->Args({0, 1280})->Args({2, 1280})->Args({2, 160})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShowcaseFrame(benchmark::State& state) {
    Stage s;
    if (!s.Open(1280, 720)) return state.SkipWithError(s.error.c_str());
    engine::QualitySettings::SetLevel(static_cast<int>(state.range(0)));
    content::BuildRenderShowcase();
    s.renderer->Prewarm();
    s.renderer->Options().measureGpu = true;
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t = Clock::now();
        s.engine->Step(1.f / 60.f);
        s.renderer->DrawFrame();
        s.window->SwapBuffers();
        const double ms = Ms(Clock::now() - t);  // DrawFrame already waited for the GPU
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    const double first = frames.empty() ? 0.0 : frames.front();
    const double second = frames.size() > 1 ? frames[1] : 0.0;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["max_ms"] = frames.back();  // a first-use stall would show here
    state.counters["first_ms"] = first;
    state.counters["second_ms"] = second;
    state.counters["scene_px"] = s.renderer->Stats().sceneWidth * s.renderer->Stats().sceneHeight;
    state.SetLabel(engine::QualitySettings::Name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ShowcaseFrame)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Run in the child: window, renderer, showcase and its first finished frame, with Prewarm before
// it, after it or not at all ($CF_FIRST_FRAME_MODE); writes the monotonic clock in nanoseconds at
// the first frame and after the prewarm to $CF_FIRST_FRAME_OUT.
void BM_FirstFrameChild(benchmark::State& state) {
    const char* out = std::getenv("CF_FIRST_FRAME_OUT");
    const char* modeEnv = std::getenv("CF_FIRST_FRAME_MODE");
    const std::string mode = modeEnv ? modeEnv : "before";
    auto now = [] { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); };
    for (auto _ : state) {
        if (!out) {
            state.SkipWithError("run by BM_FirstFrame only");
            break;
        }
        Stage s;
        if (!s.Open(1280, 720)) return state.SkipWithError(s.error.c_str());
        content::BuildRenderShowcase();
        if (mode == "before") s.renderer->Prewarm();
        s.engine->Step(1.f / 60.f);
        s.renderer->Options().measureGpu = true;
        s.renderer->DrawFrame();
        s.window->SwapBuffers();
        const long long first = now();
        if (mode == "after") s.renderer->Prewarm();
        std::ofstream(out) << first << " " << now();
    }
}
BENCHMARK(BM_FirstFrameChild)->Iterations(1);

// Arg 0: no Prewarm, 1: Prewarm before the first frame, 2: Prewarm right after it.
void BM_FirstFrame(benchmark::State& state) {
    const std::string outFile = "/tmp/cf-first-frame-" + std::to_string(getpid());
    const char* modes[] = {"none", "before", "after"};
    const std::string mode = modes[state.range(0)];
    std::vector<double> runs, after;
    for (auto _ : state) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("CF_FIRST_FRAME_OUT=" + outFile);
        env.push_back("CF_FIRST_FRAME_MODE=" + mode);
        env.emplace_back("SDL_VIDEODRIVER=offscreen");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe", filter = "--benchmark_filter=^BM_FirstFrameChild/";
        char* argv[] = {self.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const auto t0 = Clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, "/proc/self/exe", &quiet, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) return state.SkipWithError("spawn failed");
        int status = 0;
        waitpid(pid, &status, 0);
        long long first = 0, done = 0;
        std::ifstream(outFile) >> first >> done;
        std::remove(outFile.c_str());
        if (!first) return state.SkipWithError("child drew no frame");
        const long long start = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
        const double ms = static_cast<double>(first - start) / 1e6;
        runs.push_back(ms);
        after.push_back(static_cast<double>(done - first) / 1e6);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(runs.begin(), runs.end());
    std::sort(after.begin(), after.end());
    state.counters["first_frame_ms"] = runs[runs.size() / 2];
    state.counters["prewarm_after_ms"] = after[after.size() / 2];
    state.SetLabel(std::string("prewarm ") + mode);
}
BENCHMARK(BM_FirstFrame)->DenseRange(0, 2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
