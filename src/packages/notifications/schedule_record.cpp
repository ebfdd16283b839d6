#include "packages/notifications/schedule_record.h"

#include "engine/store/store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace pkg::notifications {

namespace {

nlohmann::json ToJson(const ScheduledNotification& s) {
    const Notification& n = s.notification;
    nlohmann::json j;
    j["id"] = n.id;
    j["title"] = n.title;
    j["body"] = n.body;
    j["channel"] = n.group;
    j["delivery"] = n.deliveryTime.Iso();
    j["delivery_unix"] = n.deliveryTime.Unix();
    j["small_icon"] = n.smallIcon;
    j["large_icon"] = n.largeIcon;
    if (n.badgeNumber) j["badge"] = *n.badgeNumber;
    j["reschedule"] = s.reschedule;
    return j;
}

ScheduledNotification FromJson(const nlohmann::json& j) {
    ScheduledNotification s;
    Notification& n = s.notification;
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.body = j.at("body").get<std::string>();
    n.group = j.at("channel").get<std::string>();
    n.deliveryTime = DateTime::FromUnix(j.at("delivery_unix").get<long long>());
    n.smallIcon = j.value("small_icon", "");
    n.largeIcon = j.value("large_icon", "");
    if (j.contains("badge")) n.badgeNumber = j.at("badge").get<int>();
    s.reschedule = j.value("reschedule", false);
    return s;
}

}  // namespace

std::string EncodeSchedule(const std::vector<ScheduledNotification>& schedule) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& s : schedule) list.push_back(ToJson(s));
    // Titles are the game's own text; a stray byte must not make the record unwritable.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<ScheduledNotification> DecodeSchedule(const std::string& text, std::vector<std::string>* problems) {
    std::vector<ScheduledNotification> out;
    if (text.empty()) return out;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        if (problems) problems->push_back("the stored schedule is not a list");
        return out;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        try {
            ScheduledNotification s = FromJson(list[k]);
            // One entry per id, as scheduling keeps it.
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const ScheduledNotification& o) { return o.notification.id == s.notification.id; });
            if (same != out.end()) *same = std::move(s);
            else out.push_back(std::move(s));
        } catch (const std::exception& e) {
            if (problems) problems->push_back("entry " + std::to_string(k) + ": " + e.what());
        }
    }
    return out;
}

std::vector<ScheduledNotification> StoredSchedule() {
    std::vector<ScheduledNotification> s = DecodeSchedule(engine::Prefs::GetString(kScheduleKey, ""));
    std::stable_sort(s.begin(), s.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        if (a.notification.deliveryTime != b.notification.deliveryTime)
            return a.notification.deliveryTime < b.notification.deliveryTime;
        return a.notification.id < b.notification.id;
    });
    return s;
}

std::string JsonLine(const ScheduledNotification& s) {
    return ToJson(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pkg::notifications
