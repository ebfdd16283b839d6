#pragma once
// The notification manager and its reminder scheduler, made once with the first scene and kept
// across scene loads: the package's manager, `NotificationManager`, then `DailyRetentionCaller`
// on one object, in that order, so the manager has started when the reminders are scheduled.
namespace content {

void EnsureNotificationServices();

}  // namespace content
