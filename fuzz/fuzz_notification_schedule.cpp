// Any bytes as the stored notification schedule, read by the package's manager as a start would:
// unreadable entries are left out (and the store rewritten without them), ids stay unique, what
// is kept reads back the same, and a clock moved to the end of time shows each kept entry once.
#include "engine/app/app_services.h"
#include "engine/app/desktop_notifications.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "packages/notifications/notifications_manager.h"
#include "packages/notifications/schedule_record.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {
class CountingNotifier final : public engine::DesktopNotifier {
public:
    void Show(const engine::DesktopNote&) override { ++shown; }
    size_t shown = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int once = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return 0;
    }();
    (void)once;
    // A fresh engine each time: the schedule is read from the store once per engine.
    engine::EngineConfig cfg;
    cfg.offline = true;
    engine::Engine e(cfg);
    using namespace pkg::notifications;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const std::vector<ScheduledNotification> decoded = DecodeSchedule(text, &problems);

    engine::Prefs::SetString(kScheduleKey, text);
    auto* notifier = new CountingNotifier;
    engine::App::Get().SetNotifier(std::unique_ptr<engine::DesktopNotifier>(notifier));
    auto* m = engine::GameObject::Create("notifications")->AddComponent<NotificationsManager>();
    m->clock = [] { return DateTime::kMaxUnix; };
    const std::vector<ScheduledNotification> kept = m->Scheduled();
    if (kept.size() != decoded.size()) std::abort();
    std::set<int> ids;
    for (const ScheduledNotification& s : kept)
        if (!ids.insert(s.notification.id).second) std::abort();
    // What is kept is in the store, and reads back with nothing left out.
    std::vector<std::string> again;
    if (DecodeSchedule(engine::Prefs::GetString(kScheduleKey, ""), &again).size() != kept.size()) std::abort();
    if (!problems.empty() && !again.empty()) std::abort();
    for (const ScheduledNotification& s : kept) (void)JsonLine(s);

    m->DeliverDue();
    m->DeliverDue();
    if (notifier->shown != kept.size() || !m->Scheduled().empty()) std::abort();
    return 0;
}
