/*
 * Builds local notifications and hands them to the package's manager for scheduling. Awake finds
 * that manager; Start then registers the channels and cancels what is scheduled, so a notification
 * sent before Start does not survive a successful initialisation. The note methods each choose a
 * text and a delivery time and go through SendNotification. Without a manager a send ends
 * silently.
 */
#include "game/engagement/notification_manager.h"

#include "engine/core/game_object.h"

#include <ctime>

using pkg::notifications::DateTime;
using pkg::notifications::NotificationChannel;

std::vector<NotificationChannel> NotificationManager::Channels() {
    // Holds the settings shared by the channels, so they differ only in id, name and description.
    auto channel = [](const std::string& id, const std::string& name, const std::string& description) {
        NotificationChannel c;
        c.id = id;
        c.name = name;
        c.description = description;
        c.style = pkg::notifications::ChannelStyle::Popup;
        c.showsBadge = true;
        c.lights = false;
        c.vibrates = true;
        c.highPriority = false;
        c.privacy = pkg::notifications::LockScreen::Public;
        c.vibrationPattern = {0, 400, 200, 400};
        return c;
    };
    return {channel(ChannelId, "Game Alerts", "Game notifications"), channel(NewsChannelId, "News", "News and Events"),
            channel(ReminderChannelId, "Reminders", "Reminder notifications")};
}

void NotificationManager::Awake() {
    Singleton::Awake();
    // A manager bound in the scene wins; the lookup only fills an empty reference, and does so
    // before Start needs it.
    if (!manager) manager = gameObject()->GetComponent<pkg::notifications::NotificationsManager>();
}

pkg::notifications::NotificationsManager* NotificationManager::Package() const { return manager.Get(); }

bool NotificationManager::IsInitialized() const {
    const pkg::notifications::NotificationsManager* m = Package();
    return m && m->Initialized();
}

void NotificationManager::Start() {
    // A later copy is on its way out: it must not clear what the live one scheduled.
    if (Instance() != this) return;
    pkg::notifications::NotificationsManager* m = Package();
    if (!m) return;
    // Initialisation comes first because the cancel below depends on its result: if it fails, the
    // existing schedule is left alone.
    m->Initialize(Channels());
    // Every run starts from a clean schedule, so the reminders count from this start.
    if (m->Initialized()) m->CancelAllNotifications();
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                                           int uniqueId, std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    pkg::notifications::NotificationsManager* m = Package();
    if (!m) return;
    std::optional<pkg::notifications::Notification> n = m->CreateNotification();
    // The package may return no notification; nothing is scheduled then and the caller is not
    // told.
    if (!n) return;
    n->title = title;
    n->body = body;
    // An empty id, which is the default argument, means the game channel.
    n->group = channelId.empty() ? ChannelId : channelId;
    n->deliveryTime = deliveryTime;
    n->smallIcon = smallIcon;
    n->largeIcon = largeIcon;
    n->id = uniqueId;
    // Without a value the package's own default stays, which keeps "no badge given" distinct from
    // a badge of 0.
    if (badgeNumber) n->badgeNumber = *badgeNumber;
    m->Schedule(*n).SetReschedule(reschedule);
}

void NotificationManager::RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body,
                                                int unique_id) {
    // The delay counts from this call: with `seconds` at 90, delivery is due a minute and a half
    // later.
    SendNotification(_title, _body, DateTime::UtcNow().AddSeconds(seconds), unique_id, std::nullopt, false,
                     ReminderChannelId, retentionIconName, retentionLargeIconName);
}

void NotificationManager::ShortNote(int unique_id) {
    SendNotification("Thanks for playing!", "Hope you had fun!", DateTime::UtcNow().AddSeconds(shortDelay), unique_id,
                     std::nullopt, false, ChannelId, smallIconName, largeIconName);
}

void NotificationManager::LongNote(int unique_id) {
    SendNotification("Play again soon!", "We miss you!", DateTime::UtcNow().AddSeconds(longDelay), unique_id,
                     std::nullopt, false, ChannelId, smallIconName, largeIconName);
}

void NotificationManager::EventAlarmTest(int minutesOnTheHour, int unique_id) {
    SendNotification("Event is Starting!", "It's " + std::to_string(minutesOnTheHour) + " minutes after the hour",
                     GetNextEvent(minutesOnTheHour), unique_id, std::nullopt, false, ChannelId, eventIconName,
                     eventLargeIconName);
}

// Splits the current time into local fields, replaces minute and second, and converts back. At
// 14:20:35 local time, 45 gives 14:45:00; mktime carries values past 59, so 75 gives 15:15:00.
DateTime NotificationManager::GetNextEvent(int minutesOnTheHour) {
    const std::time_t now = static_cast<std::time_t>(DateTime::UtcNow().Unix());
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_min = minutesOnTheHour;
    local.tm_sec = 0;
    // -1 makes mktime work out daylight saving for the changed time instead of reusing the flag
    // localtime_r set for now.
    local.tm_isdst = -1;
    return DateTime::FromUnix(static_cast<long long>(std::mktime(&local)));
}
