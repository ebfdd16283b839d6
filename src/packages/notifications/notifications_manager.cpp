/*
 * Keeps one schedule per engine context in memory, mirrors each change to the store, and shows
 * notifications once their time has come. The first call to Device loads the stored record; later
 * calls, from whichever manager, share that copy. Changes go through Save, which also refreshes
 * the earliest due time that DeliverDue tests on each update. PendingNotification holds only a
 * manager reference and an id, so its calls look the entry up afresh.
 */
#include "packages/notifications/notifications_manager.h"

#include "engine/app/app_services.h"
#include "engine/app/desktop_notifications.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "packages/notifications/schedule_record.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace pkg::notifications {

namespace {

// The engine's one schedule, read from the store when a manager first wakes.
struct DeviceSchedule {
    bool loaded = false;
    std::vector<ScheduledNotification> entries;
    long long nextDue = 0;  // earliest delivery (valid when there are entries)

    void RecomputeNextDue() {
        // The first entry seeds the minimum, because the 0 set here is itself a real time (1970)
        // and would hide later deliveries. With times 300, 120 and 500 the result is 120.
        nextDue = 0;
        for (size_t k = 0; k < entries.size(); ++k) {
            const long long t = entries[k].notification.deliveryTime.Unix();
            if (k == 0 || t < nextDue) nextDue = t;
        }
    }
    void Save() {
        // Writes the whole list as one record. Code that changes entries must call this
        // afterwards, or the store and nextDue fall out of step with memory.
        engine::Prefs::SetString(kScheduleKey, EncodeSchedule(entries));
        RecomputeNextDue();
    }
};

DeviceSchedule& Device() {
    DeviceSchedule& d = engine::Context::Get().Slot<DeviceSchedule>();
    if (!d.loaded) {
        d.loaded = true;
        std::vector<std::string> problems;
        d.entries = DecodeSchedule(engine::Prefs::GetString(kScheduleKey, ""), &problems);
        for (const std::string& p : problems) engine::Log::Warning("notifications: {}; left out of the schedule", p);
        // Stores the list without the unreadable entries, so the next run does not warn about them
        // again.
        if (!problems.empty()) d.Save();
        // Needed when there were no problems, since Save did not run then.
        d.RecomputeNextDue();
    }
    return d;
}

}  // namespace

bool PendingNotification::Valid() const {
    // The id is looked up at each call, so this turns false after delivery or cancelling, and true
    // again if the same id is scheduled anew.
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
    Device();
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
    DeviceSchedule& d = Device();
    auto same = std::find_if(d.entries.begin(), d.entries.end(),
                             [&](const ScheduledNotification& s) { return s.notification.id == n.id; });
    // Replacing an entry also clears its reschedule flag, so a caller who wants it kept must call
    // SetReschedule again on the returned record.
    if (same != d.entries.end()) *same = ScheduledNotification{n, false};
    else d.entries.push_back(ScheduledNotification{n, false});
    d.Save();
    return PendingNotification(engine::Ref<NotificationsManager>(this), n.id);
}

void NotificationsManager::CancelAllNotifications() {
    DeviceSchedule& d = Device();
    d.entries.clear();
    d.Save();
}

std::vector<ScheduledNotification> NotificationsManager::Scheduled() const {
    // Sorts a copy; the shared schedule keeps its own order.
    std::vector<ScheduledNotification> s = Device().entries;
    std::stable_sort(s.begin(), s.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        if (a.notification.deliveryTime != b.notification.deliveryTime)
            return a.notification.deliveryTime < b.notification.deliveryTime;
        return a.notification.id < b.notification.id;
    });
    return s;
}

// The pointer leads into the shared vector, so use it at once: scheduling, cancelling or
// delivering can move or remove the entry.
const ScheduledNotification* NotificationsManager::Find(int id) const {
    for (const ScheduledNotification& s : Device().entries)
        if (s.notification.id == id) return &s;
    return nullptr;
}

void NotificationsManager::SetReschedule(int id, bool on) {
    DeviceSchedule& d = Device();
    for (ScheduledNotification& s : d.entries) {
        if (s.notification.id != id) continue;
        // An unchanged flag costs no write to the store.
        if (s.reschedule == on) return;
        s.reschedule = on;
        d.Save();
        return;
    }
}

long long NotificationsManager::Now() const { return clock ? clock() : engine::App::Get().WallClockSeconds(); }

void NotificationsManager::DeliverDue() {
    DeviceSchedule& d = Device();
    if (d.entries.empty()) return;
    const long long now = Now();
    // The cheap way out on most updates: the list is not searched before the earliest delivery
    // time.
    if (now < d.nextDue) return;
    std::vector<ScheduledNotification> due;
    // Moves entries still to come to the front and leaves the due ones behind `keep`. With now at
    // 100 and deliveries at 90, 150 and 100, 150 stays while 90 and 100 are taken, as a time equal
    // to now counts as due.
    auto keep = std::stable_partition(d.entries.begin(), d.entries.end(), [&](const ScheduledNotification& s) {
        return s.notification.deliveryTime.Unix() > now;
    });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(d.entries.end()));
    d.entries.erase(keep, d.entries.end());
    if (due.empty()) {
        d.RecomputeNextDue();
        return;
    }
    // Out of the store before it is shown: a kill in between loses a note rather than doubling it.
    d.Save();
    // Shows overdue notes oldest first, for example several that fell due while the game was
    // closed. Equal times keep their schedule order.
    std::stable_sort(due.begin(), due.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.notification.deliveryTime < b.notification.deliveryTime;
    });
    for (const ScheduledNotification& s : due) Show(s.notification);
}

void NotificationsManager::Show(const Notification& n) {
    engine::DesktopNote note;
    // A negative id wraps to a large unsigned one, and different ids stay different.
    note.id = static_cast<unsigned>(n.id);
    note.title = n.title;
    note.body = n.body;
    note.category = n.group;
    if (!iconFolder.empty() && !n.smallIcon.empty()) {
        // With the error code, a failed path lookup or a missing picture gives a note without an
        // icon rather than an exception.
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(iconFolder) / (n.smallIcon + ".png"), ec);
        if (!ec && std::filesystem::is_regular_file(p, ec)) note.icon = p.string();
    }
    engine::App::Get().Notifier().Show(note);
}

}  // namespace pkg::notifications
