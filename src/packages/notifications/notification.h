#pragma once
// What the notification package schedules: channels, notifications and their delivery time.
#include <optional>
#include <string>
#include <vector>

namespace pkg::notifications {

enum class ChannelStyle { Default, Popup };  // Popup: shown over what is on screen (heads-up)
enum class LockScreen { Public, Private, Secret };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    ChannelStyle style = ChannelStyle::Popup;
    bool showsBadge = true;
    bool lights = false;
    bool vibrates = true;
    bool highPriority = false;
    LockScreen privacy = LockScreen::Public;
    std::vector<int> vibrationPattern;  // milliseconds: wait, vibrate, pause, vibrate, ...
};

// A moment in UTC, to the second, within the years 1 to 9999.
class DateTime {
public:
    static constexpr long long kMinUnix = -62135596800LL;  // 0001-01-01T00:00:00Z
    static constexpr long long kMaxUnix = 253402300799LL;  // 9999-12-31T23:59:59Z

    DateTime() = default;
    // Throws std::out_of_range outside the years 1 to 9999.
    static DateTime FromUnix(long long seconds);
    // The device's wall clock, as the game's clock offset moves it.
    static DateTime UtcNow();

    long long Unix() const { return m_unix; }
    // Throws std::out_of_range when the result leaves the years 1 to 9999 (the moment is kept).
    DateTime AddSeconds(double seconds) const;
    // "2026-12-25T17:04:26Z"
    std::string Iso() const;

    friend bool operator==(DateTime a, DateTime b) { return a.m_unix == b.m_unix; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.m_unix <=> b.m_unix; }

private:
    explicit DateTime(long long unix) : m_unix(unix) {}
    long long m_unix = 0;
};

struct Notification {
    std::string title;
    std::string body;
    std::string group;  // the channel id
    DateTime deliveryTime;
    std::string smallIcon;
    std::string largeIcon;
    int id = 0;
    std::optional<int> badgeNumber;
};

// One entry of the schedule as it is stored.
struct ScheduledNotification {
    Notification notification;
    bool reschedule = false;  // kept over a restart of the device (phones); stored and listed here
};

}  // namespace pkg::notifications
