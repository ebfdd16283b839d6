/*
 * Turns the schedule into JSON text and back. Writing goes through ToJson for each entry; reading
 * goes through FromJson, which throws on a bad entry, and DecodeSchedule catches that, reports it
 * and carries on with the next. StoredSchedule reads the record straight from the store, so it
 * needs no manager and sees what was last saved.
 */
#include "packages/notifications/schedule_record.h"

#include "engine/store/store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace pkg::notifications {

namespace {

nlohmann::json ToJson(const ScheduledNotification& s) {
    const Notification& n = s.notification;
    nlohmann::json j;
    j["id"] = n.id;
    j["title"] = n.title;
    j["body"] = n.body;
    j["channel"] = n.group;
    // For human readers only: FromJson takes the time from delivery_unix and ignores this text.
    j["delivery"] = n.deliveryTime.Iso();
    j["delivery_unix"] = n.deliveryTime.Unix();
    j["small_icon"] = n.smallIcon;
    j["large_icon"] = n.largeIcon;
    // The key is left out when no badge is set, which keeps "no badge" distinct from a badge of 0.
    if (n.badgeNumber) j["badge"] = *n.badgeNumber;
    j["reschedule"] = s.reschedule;
    return j;
}

// A whole number within [lo, hi]: a fraction, or a value past the range, is refused rather than
// converted (a float past int's range converts to nothing defined).
long long Whole(const nlohmann::json& j, const char* key, long long lo, long long hi) {
    const nlohmann::json& v = j.at(key);
    // Unsigned values are compared as unsigned first, since one above the signed maximum would
    // turn negative if read as long long. This branch does not test `lo`, so callers must pass a
    // lower bound of zero or less. An id of 3000000000 is over the int maximum and throws.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) throw std::out_of_range(std::string(key) + " is out of range");
        return static_cast<long long>(u);
    }
    // Also refuses 5.0, which JSON parsing yields as a float, as well as strings and booleans.
    if (!v.is_number_integer()) throw std::invalid_argument(std::string(key) + " is not a whole number");
    const long long x = v.get<long long>();
    if (x < lo || x > hi) throw std::out_of_range(std::string(key) + " is out of range");
    return x;
}

int WholeInt(const nlohmann::json& j, const char* key) {
    return static_cast<int>(Whole(j, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ScheduledNotification FromJson(const nlohmann::json& j) {
    ScheduledNotification s;
    Notification& n = s.notification;
    // Fields read with `at` or Whole are required, and a missing one throws. Icons and the
    // reschedule flag fall back to defaults when absent, but a value of the wrong type still
    // throws.
    n.id = WholeInt(j, "id");
    n.title = j.at("title").get<std::string>();
    n.body = j.at("body").get<std::string>();
    n.group = j.at("channel").get<std::string>();
    n.deliveryTime = DateTime::FromUnix(Whole(j, "delivery_unix", DateTime::kMinUnix, DateTime::kMaxUnix));
    n.smallIcon = j.value("small_icon", "");
    n.largeIcon = j.value("large_icon", "");
    if (j.contains("badge")) n.badgeNumber = WholeInt(j, "badge");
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
    // With exceptions switched off, broken text parses to a discarded value, which is not an array
    // and so ends in the branch below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        if (problems) problems->push_back("the stored schedule is not a list");
        return out;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        // The try block sits inside the loop so that one bad entry costs only itself.
        try {
            ScheduledNotification s = FromJson(list[k]);
            // One entry per id, as scheduling keeps it.
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const ScheduledNotification& o) { return o.notification.id == s.notification.id; });
            // The later entry wins but takes the earlier one's place: ids 5, 7, 5 give two
            // entries, with the last 5 first.
            if (same != out.end()) *same = std::move(s);
            else out.push_back(std::move(s));
        } catch (const std::exception& e) {
            if (problems) problems->push_back("entry " + std::to_string(k) + ": " + e.what());
        }
    }
    return out;
}

std::vector<ScheduledNotification> StoredSchedule() {
    // No problem list is passed, so unreadable entries are dropped silently here.
    std::vector<ScheduledNotification> s = DecodeSchedule(engine::Prefs::GetString(kScheduleKey, ""));
    std::stable_sort(s.begin(), s.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        if (a.notification.deliveryTime != b.notification.deliveryTime)
            return a.notification.deliveryTime < b.notification.deliveryTime;
        return a.notification.id < b.notification.id;
    });
    return s;
}

std::string JsonLine(const ScheduledNotification& s) {
    // Indent -1 puts everything on one line, and a line break inside a title is written as an
    // escape.
    return ToJson(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pkg::notifications
