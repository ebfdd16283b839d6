#pragma once
// The game's local notifications: registers the three channels with the notification package,
// clears what earlier runs left scheduled, and builds and schedules one notification at a time.
#include "engine/core/object.h"
#include "engine/core/singleton.h"
#include "packages/notifications/notification.h"
#include "packages/notifications/notifications_manager.h"

#include <optional>
#include <string>
#include <vector>

class NotificationManager : public engine::Singleton<NotificationManager> {
public:
    NotificationManager() { dontDestroyOnLoad = true; }

    // Scene value: the package's manager; the one on the same object when left empty.
    engine::Ref<pkg::notifications::NotificationsManager> manager;

    inline static const std::string ChannelId = "game_channel0";
    inline static const std::string ReminderChannelId = "reminder_channel1";
    inline static const std::string NewsChannelId = "news_channel2";
    // Class-wide, as the scenes bind them; nothing in the game writes them.
    inline static std::string smallIconName = "icon_0";
    inline static std::string largeIconName = "icon_1";

    double shortDelay = 10;  // seconds
    double longDelay = 60;   // seconds
    std::string retentionIconName = "icon_0";
    std::string retentionLargeIconName = "icon_1";
    std::string eventIconName = "alarm";
    std::string eventLargeIconName = "icon_1";

    // The three channels, in the order they are registered: game, news, reminder.
    static std::vector<pkg::notifications::NotificationChannel> Channels();
    // Whether the package's manager reports itself initialised.
    bool IsInitialized() const;

    void SendNotification(const std::string& title, const std::string& body, pkg::notifications::DateTime deliveryTime,
                          int uniqueId, std::optional<int> badgeNumber = std::nullopt, bool reschedule = false,
                          const std::string& channelId = "", const std::string& smallIcon = "",
                          const std::string& largeIcon = "");
    void RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body, int unique_id);
    void ShortNote(int unique_id);
    void LongNote(int unique_id);
    void EventAlarmTest(int minutesOnTheHour, int unique_id);
    // The current local hour of today at `minutesOnTheHour` minutes, even when that has passed.
    static pkg::notifications::DateTime GetNextEvent(int minutesOnTheHour);

protected:
    void Awake() override;
    void Start() override;

private:
    pkg::notifications::NotificationsManager* Package() const;
};
