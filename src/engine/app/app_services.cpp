/*
 * Gives the game its links to the desktop: notifications, wall clock, opening links, screen sleep
 * and network state. State is held in one AppServices object, which App::Get fetches from the
 * engine context. The notifier and the link launcher can be replaced, and without a replacement
 * the code falls back to a log notifier and to xdg-open.
 */
#include "engine/app/app_services.h"

#include "engine/app/desktop_notifications.h"
#include "engine/core/context.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>

extern char** environ;

namespace engine {

AppServices::AppServices(bool offline) : m_offline(offline) {}
AppServices::~AppServices() = default;

DesktopNotifier& AppServices::Notifier() {
    if (!m_notifier) m_notifier = MakeLogNotifier();
    return *m_notifier;
}

// Replacing the notifier destroys the old one, so a reference taken from Notifier() must not be
// kept across this call. After a null is set, Notifier() makes a log notifier again.
void AppServices::SetNotifier(std::unique_ptr<DesktopNotifier> n) { m_notifier = std::move(n); }

long long AppServices::WallClockSeconds() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + m_clockOffset;
}

bool AppServices::IsOpenableUrl(const std::string& url) {
    static const char* kSchemes[] = {"http://", "https://", "market://"};
    bool schemeOk = false;
    for (const char* s : kSchemes) {
        const size_t n = std::char_traits<char>::length(s);
        if (url.size() > n && std::equal(s, s + n, url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            schemeOk = true;
    }
    if (!schemeOk) return false;
    // No spaces or control characters: a link is one token.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

static bool SpawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reap it off the main thread's way: xdg-open returns quickly.
    int status = 0;
    waitpid(pid, &status, 0);
    // True means the program ran and exited with 0, not merely that it started.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool AppServices::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused \"{}\": only http, https and market links are opened", url);
        return false;
    }
    std::vector<std::string> argv{"xdg-open", url};
    const bool ok = m_launcher ? m_launcher(argv) : SpawnDetached(argv);
    if (!ok) Log::Warning("OpenURL: the system could not open {}", url);
    return ok;
}

void AppServices::SetScreenNeverSleeps(bool b) {
    m_neverSleep = b;
    // SDL is called only once its video part is up; before that the wish is just stored in
    // m_neverSleep.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (b)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

Reachability AppServices::InternetReachability() const {
    if (m_offline) return Reachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability r = Reachability::NotReachable;
    // Judged from the network interfaces alone, without contacting a server. A local interface
    // ends the search, while a carrier one is noted and the search goes on, so local wins in
    // either order: wwan0 followed by eth0 gives ViaLocalArea.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        const int fam = a->ifa_addr->sa_family;
        if (fam != AF_INET && fam != AF_INET6) continue;
        const std::string name = a->ifa_name ? a->ifa_name : "";
        // Mobile modems show up as wwan/rmnet/ppp; everything else counts as a local network.
        const bool carrier = name.rfind("wwan", 0) == 0 || name.rfind("rmnet", 0) == 0 || name.rfind("ppp", 0) == 0;
        r = carrier ? Reachability::ViaCarrierData : Reachability::ViaLocalArea;
        if (!carrier) break;
    }
    freeifaddrs(list);
    return r;
}

AppServices& App::Get() { return Context::Get().Slot<AppServices>(); }

}  // namespace engine
