/*
 * Turns command-line arguments into an Options, or into an exit code and a message to print. CLI11
 * writes most values straight into the options through references, after checks on their text; the
 * seed, frame count and window size are held as strings and read more strictly after the parse.
 * What depends on other values, such as the default data folder, is settled last. A refused
 * argument returns no options, code 2 and a message, and help returns code 0; the command-line
 * fuzz target aborts on any other code or an empty message.
 */
#include "app/options.h"

#include "content/deployment_settings.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <system_error>

namespace app {
namespace {

// NaN passes every range check (each comparison is false), and infinity passes "non-negative".
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use: no number at all leaves end at the
        // start, and 1e999 comes back as infinity, so both are refused. Trailing text, as in 0.5x,
        // is not caught here.
        if (end == text.c_str() || !std::isfinite(v)) return "must be a finite number, got " + text;
        return {};
    },
    "FINITE");

// Whole numbers read strictly: no sign where none is allowed, no wrap past the type's range.
template <class T>
std::optional<std::string> ParseWhole(const std::string& flag, const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Both tests are needed: 12x reads as 12 without an error but stops before the end, and a
    // number too big for T sets ec. A minus sign is an error for an unsigned T yet is read for a
    // signed one, so the caller has to check the sign itself.
    if (ec == std::errc() && ptr == last) return std::nullopt;
    std::ostringstream why;
    why << "crashfire: " << flag << ": expected a whole number from 0 to "
        << std::numeric_limits<T>::max() << ", got \"" << text << "\"";
    return why.str();
}

}  // namespace

std::string DefaultDataDir() {
    // A variable set to nothing counts as unset. With neither, the folder is relative to the
    // working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/crashfire";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/crashfire";
    return ".crashfire";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    CLI::App cli{"Crashfire: monster-truck combat", "crashfire"};
    // Each stays empty when its flag is absent, which keeps the default in o.
    std::string window, seed, frames;
    cli.add_flag("--headless", o.headless, "Run without a window, GL or audio device");
    cli.add_option("--scene", o.scene, "First scene to load");
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, logs and analytics");
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--dt", o.dt, "Frame delta in seconds for headless runs")
        ->check(kFinite)
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--frames", frames, "Stop after N frames");
    cli.add_option("--seconds", o.seconds, "Stop after S unscaled seconds")->check(kFinite)->check(CLI::NonNegativeNumber);
    cli.add_flag("--offline", o.offline, "Report no internet connection (and no ad fills)");
    cli.add_option("--ads-fill", o.adsFill, "Share of test ad loads that fill, 0..1")->check(kFinite)->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ads-latency", o.adsLatency, "Seconds a test ad load takes")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 60.0));
    cli.add_option("--clock-offset", o.clockOffset,
                   "Shift the wall clock of the daily rewards and the local notifications by S seconds")
        // A century either way: far past any test, and far from overflowing the clock's seconds.
        ->check(CLI::Range(-3155760000LL, 3155760000LL));
    cli.add_flag("--list-notifications", o.listNotifications,
                 "Print the scheduled local notifications of the data folder as JSON lines and exit");
    cli.add_option("--report", o.report, "Print a report on exit")->check(CLI::IsMember({"json"}));
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_option("--screenshot", o.screenshot, "Write the last drawn frame to this PNG at exit");
    // Range checks run on text given on the command line, not on defaults, so a default in Options
    // need not lie in the range.
    cli.add_option("--quality", o.quality, "Quality level 0, 1 or 2")->check(CLI::Range(0, 2));
    cli.add_option("--mode", o.mode, "Game mode to store before start: 0 career, 1 survival, 2 flags")
        ->check(CLI::Range(0, 2));
    cli.add_option("--level", o.level, "Level index to store before start (0-19)")->check(CLI::Range(0, 19));
    cli.add_option("--truck", o.truck, "Truck index to store before start")->check(CLI::NonNegativeNumber);
    cli.add_option("--flag-cars", o.flagCars, "Cars in a flag match (2-6, the truck included) to store before start")
        ->check(CLI::Range(2, 6));
    cli.add_flag("--autoplay", o.autoplay, "A bot plays: drives, fires, presses on through the panels");
    cli.add_option("--matches", o.matches, "End the run once N matches are decided")->check(CLI::PositiveNumber);
    cli.add_option("--services-url", o.servicesUrl, "Base address of the services server (ad flags), e.g. http://127.0.0.1:8080/")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return content::IsServicesUrl(text) ? std::string() : "expected an http:// or https:// address, got " + text;
            },
            "URL"));
    cli.add_option("--analytics-url", o.analyticsUrl, "Address the analytics events are posted to, e.g. http://127.0.0.1:8080/analytics/events")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return content::IsServicesUrl(text) ? std::string() : "expected an http:// or https:// address, got " + text;
            },
            "URL"));

    cli.add_flag("--automation", o.automation, "Take QA commands as JSON lines on standard input (docs/automation.md)");
    cli.add_option("--automation-port", o.automationPort, "Also take them on this 127.0.0.1 port (0: any free port)")
        ->check(CLI::Range(0, 65535));

    // CLI11 takes a vector of arguments from its back, so they go in reversed.
    std::vector<std::string> rev(args.rbegin(), args.rend());
    try {
        // CallForHelp derives from ParseError, so its handler comes first; the other way round,
        // --help would end in code 2.
        cli.parse(rev);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2, std::string("crashfire: ") + e.what() + "\n\n" + cli.help()};
    }
    if (!seed.empty())
        if (auto bad = ParseWhole("--seed", seed, o.seed)) return {std::nullopt, 2, *bad + "\n\n" + cli.help()};
    if (!frames.empty()) {
        if (auto bad = ParseWhole("--frames", frames, o.frames)) return {std::nullopt, 2, *bad + "\n\n" + cli.help()};
        // ParseWhole lets -5 through for a signed type, and RunLimitReached takes a negative count
        // as no limit.
        if (o.frames < 0)
            return {std::nullopt, 2, "crashfire: --frames: must not be negative, got \"" + frames + "\"\n\n" + cli.help()};
    }
    if (!window.empty()) {
        // Two to five digits keep each number below 100000, so std::stoi cannot overflow or throw;
        // 99x200 matches the pattern and is refused by the minimum below.
        static const std::regex re(R"((\d{2,5})x(\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(window, m, re)) {
            return {std::nullopt, 2, "crashfire: --window: expected WxH such as 1280x720, got \"" + window + "\"\n\n" + cli.help()};
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        if (o.windowWidth < 160 || o.windowHeight < 120) {
            return {std::nullopt, 2, "crashfire: --window: at least 160x120\n\n" + cli.help()};
        }
    }
    // Any port given, 0 included, turns automation on without --automation; a negative value
    // stands for no port.
    if (o.automationPort >= 0) o.automation = true;
    // Filled in only after parsing, so --data-dir wins over the environment.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    ParseResult r;
    r.options = o;
    return r;
}

}  // namespace app
