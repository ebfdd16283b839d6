#pragma once
// Showing a note on the desktop. The Linux desktop's notification service is reached over the
// session bus; a headless run or a test uses the log-only notifier (or its own).
#include <memory>
#include <string>

namespace engine {

struct DesktopNote {
    unsigned id = 0;       // the game's id of the note
    std::string title;
    std::string body;
    std::string icon;      // an icon name of the desktop's theme, or empty
    std::string category;  // the channel the note was filed under
};

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Never waits for the desktop: the note is handed on and the call returns.
    virtual void Show(const DesktopNote& note) = 0;
    // Waits until every note handed on so far has been dealt with, at most `maxSeconds`; false
    // when some are still on their way. For tests and shut-down only.
    virtual bool WaitIdle(double maxSeconds) { (void)maxSeconds; return true; }
};

// Writes each note to the log at info level.
std::unique_ptr<DesktopNotifier> MakeLogNotifier();

// The freedesktop notification service (org.freedesktop.Notifications on the session bus), called
// from a worker thread with bounded waits. `busAddress` empty: DBUS_SESSION_BUS_ADDRESS, else the
// user's bus under XDG_RUNTIME_DIR. With no bus or no service the note goes to the log; the first
// such failure is logged as a warning, later ones are not.
std::unique_ptr<DesktopNotifier> MakeFreedesktopNotifier(std::string busAddress = "");

}  // namespace engine
