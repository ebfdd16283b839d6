#pragma once
// The schedule as it lives in the game's store: one text record, so every change is one commit.
#include "packages/notifications/notification.h"

#include <string>
#include <vector>

namespace pkg::notifications {

inline constexpr const char* kScheduleKey = "LocalNotifications";

std::string EncodeSchedule(const std::vector<ScheduledNotification>& schedule);
// Entries that cannot be read are left out and told in `problems` (one line each); a record that
// is not a schedule at all reads as empty.
std::vector<ScheduledNotification> DecodeSchedule(const std::string& text, std::vector<std::string>* problems = nullptr);

// The stored schedule, by delivery time then id.
std::vector<ScheduledNotification> StoredSchedule();
// One JSON object on one line: id, title, body, channel, delivery (UTC), delivery_unix, icons,
// badge (when set), reschedule.
std::string JsonLine(const ScheduledNotification& s);

}  // namespace pkg::notifications
