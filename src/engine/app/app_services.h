#pragma once
// What the game asks of the device: identity, links, quitting, frame rate, sleep, reachability.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

class DesktopNotifier;

class AppServices {
public:
    explicit AppServices(bool offline);
    ~AppServices();

    const std::string& PackageIdentifier() const { return m_package; }
    const std::string& Version() const { return m_version; }
    void SetPackageIdentifier(std::string s) { m_package = std::move(s); }
    void SetVersion(std::string s) { m_version = std::move(s); }

    // Hands http, https and market links to the system without a shell; refuses anything else.
    bool OpenURL(const std::string& url);
    // Tests replace the launcher to see what would be opened.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    void SetLauncher(Launcher l) { m_launcher = std::move(l); }
    static bool IsOpenableUrl(const std::string& url);

    void Quit() { m_quit = true; }
    bool QuitRequested() const { return m_quit; }

    int TargetFrameRate() const { return m_targetFps; }
    void SetTargetFrameRate(int fps) { m_targetFps = fps; }
    bool ScreenNeverSleeps() const { return m_neverSleep; }
    void SetScreenNeverSleeps(bool b);

    // A real look at the machine's non-loopback interfaces, unless started offline.
    Reachability InternetReachability() const;
    bool Offline() const { return m_offline; }
    void SetOffline(bool b) { m_offline = b; }

    // The device's wall clock in Unix seconds, shifted by the clock offset. The player can move
    // the device clock, so date-based features must cope with it jumping either way.
    long long WallClockSeconds() const;
    long long ClockOffset() const { return m_clockOffset; }
    void SetClockOffset(long long seconds) { m_clockOffset = seconds; }

    // Where due local notifications are shown: the log until the app installs the desktop's
    // notification service (windowed runs) or a test its own.
    DesktopNotifier& Notifier();
    void SetNotifier(std::unique_ptr<DesktopNotifier> n);

private:
    std::string m_package = "com.crashfire.game";
    std::string m_version = "1.0.0";
    Launcher m_launcher;
    bool m_quit = false;
    int m_targetFps = -1;
    bool m_neverSleep = false;
    bool m_offline = false;
    long long m_clockOffset = 0;
    std::unique_ptr<DesktopNotifier> m_notifier;
};

namespace App {
AppServices& Get();
}

}  // namespace engine
