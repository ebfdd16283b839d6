#include "packages/notifications/notifications_manager.h"

#include "engine/app/app_services.h"
#include "engine/app/desktop_notifications.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "packages/notifications/schedule_record.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace pkg::notifications {

bool PendingNotification::Valid() const {
    const NotificationsManager* m = m_owner.Get();
    return m && m->Find(m_id);
}

bool PendingNotification::Reschedule() const {
    const NotificationsManager* m = m_owner.Get();
    const ScheduledNotification* s = m ? m->Find(m_id) : nullptr;
    return s && s->reschedule;
}

void PendingNotification::SetReschedule(bool on) {
    if (NotificationsManager* m = m_owner.Get()) m->SetReschedule(m_id, on);
}

void NotificationsManager::Awake() {
    // What earlier runs scheduled is there before anyone's Start.
    std::vector<std::string> problems;
    m_schedule = DecodeSchedule(engine::Prefs::GetString(kScheduleKey, ""), &problems);
    for (const std::string& p : problems) engine::Log::Warning("notifications: {}; left out of the schedule", p);
    if (!problems.empty()) Save();
    RecomputeNextDue();
}

void NotificationsManager::Initialize(const std::vector<NotificationChannel>& channels) {
    m_channels = channels;
    m_initialized = true;
}

std::optional<Notification> NotificationsManager::CreateNotification() const {
    if (!supported || !m_initialized) return std::nullopt;
    return Notification{};
}

PendingNotification NotificationsManager::Schedule(const Notification& n) {
    if (!m_initialized) throw std::logic_error("notifications: scheduled before the manager was initialised");
    auto same = std::find_if(m_schedule.begin(), m_schedule.end(),
                             [&](const ScheduledNotification& s) { return s.notification.id == n.id; });
    if (same != m_schedule.end()) *same = ScheduledNotification{n, false};
    else m_schedule.push_back(ScheduledNotification{n, false});
    Save();
    return PendingNotification(engine::Ref<NotificationsManager>(this), n.id);
}

void NotificationsManager::CancelAllNotifications() {
    m_schedule.clear();
    Save();
}

std::vector<ScheduledNotification> NotificationsManager::Scheduled() const {
    std::vector<ScheduledNotification> s = m_schedule;
    std::stable_sort(s.begin(), s.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        if (a.notification.deliveryTime != b.notification.deliveryTime)
            return a.notification.deliveryTime < b.notification.deliveryTime;
        return a.notification.id < b.notification.id;
    });
    return s;
}

const ScheduledNotification* NotificationsManager::Find(int id) const {
    for (const ScheduledNotification& s : m_schedule)
        if (s.notification.id == id) return &s;
    return nullptr;
}

void NotificationsManager::SetReschedule(int id, bool on) {
    for (ScheduledNotification& s : m_schedule) {
        if (s.notification.id != id) continue;
        if (s.reschedule == on) return;
        s.reschedule = on;
        Save();
        return;
    }
}

long long NotificationsManager::Now() const { return clock ? clock() : engine::App::Get().WallClockSeconds(); }

void NotificationsManager::Save() {
    engine::Prefs::SetString(kScheduleKey, EncodeSchedule(m_schedule));
    RecomputeNextDue();
}

void NotificationsManager::RecomputeNextDue() {
    m_nextDue = 0;
    for (size_t k = 0; k < m_schedule.size(); ++k) {
        const long long t = m_schedule[k].notification.deliveryTime.Unix();
        if (k == 0 || t < m_nextDue) m_nextDue = t;
    }
}

void NotificationsManager::DeliverDue() {
    if (m_schedule.empty()) return;
    const long long now = Now();
    if (now < m_nextDue) return;
    std::vector<ScheduledNotification> due;
    auto keep = std::stable_partition(m_schedule.begin(), m_schedule.end(), [&](const ScheduledNotification& s) {
        return s.notification.deliveryTime.Unix() > now;
    });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(m_schedule.end()));
    m_schedule.erase(keep, m_schedule.end());
    if (due.empty()) {
        RecomputeNextDue();
        return;
    }
    // Out of the store before it is shown: a kill in between loses a note rather than doubling it.
    Save();
    std::stable_sort(due.begin(), due.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.notification.deliveryTime < b.notification.deliveryTime;
    });
    for (const ScheduledNotification& s : due) Show(s.notification);
}

void NotificationsManager::Show(const Notification& n) {
    engine::DesktopNote note;
    note.id = static_cast<unsigned>(n.id);
    note.title = n.title;
    note.body = n.body;
    note.category = n.group;
    if (!iconFolder.empty() && !n.smallIcon.empty()) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(iconFolder) / (n.smallIcon + ".png"), ec);
        if (!ec && std::filesystem::is_regular_file(p, ec)) note.icon = p.string();
    }
    engine::App::Get().Notifier().Show(note);
}

}  // namespace pkg::notifications
