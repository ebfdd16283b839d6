#pragma once
// The notification package's manager component: registers channels, creates and schedules
// notifications and cancels them. The schedule is the device's, one per engine (every manager
// component sees the same), kept in the game's store so it outlives the process; while the game
// runs, a notification whose time has come is shown once through the device's notifier (the
// desktop's notification service, or the log) and leaves the schedule.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "packages/notifications/notification.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pkg::notifications {

class NotificationsManager;

// The record `Schedule` returns; its reschedule flag is written to the store when set.
class PendingNotification {
public:
    PendingNotification() = default;
    PendingNotification(engine::Ref<NotificationsManager> owner, int id) : m_owner(owner), m_id(id) {}
    bool Valid() const;
    int Id() const { return m_id; }
    bool Reschedule() const;
    void SetReschedule(bool on);

private:
    engine::Ref<NotificationsManager> m_owner;
    int m_id = 0;
};

class NotificationsManager : public engine::Component {
public:
    // Scene value: false on a device without notifications (Create yields nothing).
    bool supported = true;
    // Scene value: where "<icon name>.png" pictures are found for the desktop; empty: no pictures.
    std::string iconFolder;
    // Unix seconds now; the device's wall clock (with the clock offset) unless a test sets one.
    std::function<long long()> clock;

    void Initialize(const std::vector<NotificationChannel>& channels);
    bool Initialized() const { return m_initialized; }
    const std::vector<NotificationChannel>& Channels() const { return m_channels; }

    // An empty notification, or nothing where notifications are not supported or before Initialize.
    std::optional<Notification> CreateNotification() const;
    // Adds it to the schedule (replacing one with the same id) and stores the schedule. Throws
    // std::logic_error before Initialize.
    PendingNotification Schedule(const Notification& n);
    // Empties the schedule, the stored one too.
    void CancelAllNotifications();

    // By delivery time, then id.
    std::vector<ScheduledNotification> Scheduled() const;
    const ScheduledNotification* Find(int id) const;
    void SetReschedule(int id, bool on);
    // Shows every notification due by now and drops it from the schedule; runs each update.
    void DeliverDue();

protected:
    void Awake() override;
    void Update() override { DeliverDue(); }

private:
    long long Now() const;
    void Show(const Notification& n);

    bool m_initialized = false;
    std::vector<NotificationChannel> m_channels;
};

}  // namespace pkg::notifications
