#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;        // empty: the default first scene
    std::string dataDir;      // empty: $XDG_DATA_HOME/crashfire or ~/.local/share/crashfire
    uint64_t seed = 1;
    float dt = 1.f / 60.f;    // headless frame delta
    long long frames = -1;    // stop after this many frames
    double seconds = -1;      // stop after this many unscaled seconds
    bool offline = false;     // no internet: no request is sent
    std::string servicesUrl;  // replaces the deployment settings' services address (http/https)
    std::string analyticsUrl;  // replaces the deployment settings' analytics address (http/https)
    long long clockOffset = 0;  // seconds added to the wall clock that date-based features read
    bool listNotifications = false;  // print the stored notification schedule as JSON lines and exit
    std::string report;       // "json" or empty
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string screenshot;   // PNG written from the last drawn frame at exit
    int quality = -1;         // -1: the default level (a settings panel applies the stored one)
    // Stored as the menus' choices before the first scene loads (-1: keep the stored value).
    int mode = -1;
    int level = -1;
    int truck = -1;
    int flagCars = -1;  // cars in a flag match, the truck included
    bool autoplay = false;    // a bot plays the matches (and the menus)
    int matches = 0;          // end the run once this many matches are decided (0: no limit)
    bool automation = false;  // QA commands on standard input (docs/automation.md)
    int automationPort = -1;  // and on this loopback port (0: any free one); implies automation
    // The test ad network's share of loads that fill and its load time (-1: data/ads.json's).
    float adsFill = -1.f;
    float adsLatency = -1.f;
};

struct ParseResult {
    std::optional<Options> options;  // empty: stop with `exitCode`
    int exitCode = 0;
    std::string message;             // what to print (usage, or what is wrong and the usage)
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string DefaultDataDir();

}  // namespace app
