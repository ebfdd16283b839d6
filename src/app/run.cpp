/*
 * Takes a run from parsed options to the process exit code. Run prepares the data folder and log,
 * creates the engine, registers the content, checks the first scene, stores the menu choices and
 * hands over to the windowed or headless loop, whose summary ReportJson can print. The engine
 * comes before the overrides, and these come before the content and scenes are set up. A signal
 * only raises a flag, which the windowed loop polls through StopRequested, so an interrupted run
 * still ends along the normal path.
 */
#include "app/run.h"

#include "app/headless_loop.h"
#include "app/windowed_loop.h"
#include "content/content.h"
#include "content/deployment_settings.h"
#include "engine/app/app_services.h"
#include "engine/app/desktop_notifications.h"
#include "engine/audio/sounds.h"
#include "engine/runtime/engine.h"
#include "packages/notifications/schedule_record.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/match_log.h"
#include "game/progress/player_prefs_handler.h"
#include "engine/automation/automation.h"
#include "packages/ads/ad_commands.h"
#include "packages/ads/test_network.h"
#include "engine/core/log.h"
#include "game/autoplay/autoplay_commands.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>
#include <cstdio>
#include <filesystem>

namespace app {

namespace {
// A signal handler may touch little more than a volatile sig_atomic_t, so OnSignal sets this and
// leaves the rest to the code that polls it. Nothing sets it back to 0.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

bool StopRequested() { return g_stop != 0; }

namespace {
// Reads the store and leaves it as it was: nothing starts, nothing is scheduled or cleared.
int ListNotifications(const Options& o) {
    std::error_code ec;
    // Without progress.db there is no schedule: nothing is printed and the result is still 0. The
    // error_code form makes a path that cannot be checked count as absent instead of throwing.
    if (!std::filesystem::exists(std::filesystem::path(o.dataDir) / "progress.db", ec)) return 0;
    engine::EngineConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.headless = true;
    cfg.offline = true;
    // RegisterAll is not called on this engine, so the scene listener that sets up the
    // notification services at each start is not attached.
    engine::Engine eng(cfg);
    for (const pkg::notifications::ScheduledNotification& s : pkg::notifications::StoredSchedule())
        std::printf("%s\n", pkg::notifications::JsonLine(s).c_str());
    std::fflush(stdout);
    return 0;
}
}  // namespace

std::string ReportJson(const RunSummary& s) {
    nlohmann::json j;
    j["frames"] = s.frames;
    j["game_seconds"] = s.gameSeconds;
    j["wall_seconds"] = s.wallSeconds;
    j["frame_ms_p50"] = s.frameMsP50;
    j["frame_ms_p99"] = s.frameMsP99;
    j["frame_ms_max"] = s.frameMsMax;
    j["frame_ms_max_after_first"] = s.frameMsMaxAfterFirst;
    j["peak_rss_mb"] = s.peakRssMb;
    // Left out unless positive, so readers of the report must treat this key as optional.
    if (s.firstFrameSeconds > 0) j["first_frame_seconds"] = s.firstFrameSeconds;
    j["scene"] = s.scene;
    // Parsed so the matches nest as JSON instead of one quoted string; the false keeps malformed
    // text from throwing.
    j["matches"] = nlohmann::json::parse(s.matchesJson, nullptr, false);
    return j.dump();
}

int Run(const Options& o) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Handled ahead of the folder and log set-up below, so listing does not go through either.
    if (o.listNotifications) return ListNotifications(o);

    std::error_code ec;
    // A folder that already exists is no error. After a failure the run goes on without a log file
    // or sound cache.
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) engine::Log::Error("cannot create data folder {}: {}", o.dataDir, ec.message());
    else engine::Log::SetFile((std::filesystem::path(o.dataDir) / "crashfire.log").string());
    // Made sounds are kept with the player's data, so a second start reads them instead.
    if (!ec) engine::Sounds::SetCacheDir(std::filesystem::path(o.dataDir) / "cache" / "sounds");

    engine::EngineConfig cfg;
    cfg.dataDir = o.dataDir;
    cfg.headless = o.headless;
    cfg.seed = o.seed;
    cfg.offline = o.offline;
    engine::Engine eng(cfg);
    engine::App::Get().SetClockOffset(o.clockOffset);
    // A window means a desktop: due notifications go to its notification service.
    if (!o.headless) engine::App::Get().SetNotifier(engine::MakeFreedesktopNotifier());
    // Kept over the settings file the content loads later.
    pkg::ads::TestNetwork* ads = pkg::ads::TestNetwork::Current();
    // Negative means not given, so 0 is a real choice: no load fills.
    if (o.adsFill >= 0.f) ads->OverrideFill(o.adsFill);
    if (o.adsLatency >= 0.f) ads->OverrideLatency(o.adsLatency);
    ads->SetOffline(o.offline);
    if (!o.servicesUrl.empty()) content::SetServicesUrlOverride(eng, o.servicesUrl);
    if (!o.analyticsUrl.empty()) content::SetAnalyticsUrlOverride(eng, o.analyticsUrl);

    try {
        content::RegisterAll(eng);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crashfire: %s\n", e.what());
        engine::Log::Error("content: {}", e.what());
        return 3;
    }

    // DefaultFirstScene may return an empty name; that passes the check below and the loop starts
    // with no scene.
    std::string first = o.scene.empty() ? content::DefaultFirstScene(eng) : o.scene;
    if (!first.empty() && !eng.Scenes().Has(first)) {
        std::string known;
        for (auto& n : eng.Scenes().Names()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "crashfire: --scene: no scene named \"%s\" (scenes: %s)\n", first.c_str(),
                     known.empty() ? "none" : known.c_str());
        return 2;
    }

    // The menus' choices, as if the player had made them.
    if (o.mode >= 0) PlayerPrefsHandler::SetSelectedMode(o.mode);
    if (o.level >= 0) PlayerPrefsHandler::SetSelectedLevel(o.level);
    if (o.truck >= 0) PlayerPrefsHandler::SetPlayerSelected(o.truck);
    if (o.flagCars >= 0) PlayerPrefsHandler::SetFlagModeOpponents(o.flagCars);
    MatchLog::Begin(o.matches);
    if (o.autoplay) {
        AutoplayBot* bot = AutoplayBot::Begin();
        // Through the menus the bot sets the same on the flag options screen.
        if (o.flagCars >= 0) bot->flagModeCars = o.flagCars;
    }

    // Declared after eng and outside the if: it lives through the loop, where RunWindowed finds it
    // with Automation::Current(), and is destroyed before the engine it was given.
    std::unique_ptr<engine::automation::Automation> automation;
    if (o.automation) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the game
        engine::automation::AutomationConfig ac;
        ac.port = o.automationPort;
        ac.dt = o.dt;
        automation = std::make_unique<engine::automation::Automation>(eng, ac);
        RegisterAutoplayCommands(*automation);
        pkg::ads::RegisterAdCommands(*automation);
        std::string error;
        if (!automation->Start(&error)) {
            std::fprintf(stderr, "crashfire: --automation-port: %s\n", error.c_str());
            return 2;
        }
    }

    RunSummary summary;
    const int code = o.headless ? RunHeadless(eng, o, first, summary) : RunWindowed(eng, o, first, summary);
    if (o.report == "json") std::printf("%s\n", ReportJson(summary).c_str());
    std::fflush(stdout);
    return code;
}

}  // namespace app
