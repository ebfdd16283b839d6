/*
 * Keeps events unique by id, in memory and, when a path is given, in a file with one JSON object
 * per line. The constructor replays that file into the id set and the two lists. Post checks a
 * batch, then adds its unseen events to the same state under the mutex, which the getters also
 * take to copy it out.
 */
#include "event_collector.h"

#include <nlohmann/json.hpp>

namespace services {
namespace {

constexpr std::size_t kMaxIdBytes = 128;

CollectorAnswer Refuse(const std::string& why) {
    return {400, nlohmann::json{{"error", why}}.dump()};
}

}  // namespace

EventCollector::EventCollector(std::filesystem::path store) : m_storePath(std::move(store)) {
    if (m_storePath.empty()) return;
    std::ifstream in(m_storePath);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a malformed line parses to a discarded value, which is no object,
        // so it is skipped and loading goes on.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("id") || !j["id"].is_string()) continue;
        const std::string id = j["id"].get<std::string>();
        // Both lists grow together, so one index means the same event in each.
        if (m_seen.insert(id).second) {
            m_events.push_back(line);
            m_ids.push_back(id);
        }
    }
    m_store.open(m_storePath, std::ios::app);
}

CollectorAnswer EventCollector::Post(const std::string& body) {
    if (body.size() > kMaxBatchBytes) return Refuse("batch larger than " + std::to_string(kMaxBatchBytes) + " bytes");
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) return Refuse("expected {\"events\":[...]}");
    const nlohmann::json& events = j["events"];
    // The whole batch is checked before any of it is kept: a refused batch keeps nothing.
    for (const nlohmann::json& e : events) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) return Refuse("an event without a string id");
        const std::string& id = e["id"].get_ref<const std::string&>();
        if (id.empty() || id.size() > kMaxIdBytes) return Refuse("an id of 1 to " + std::to_string(kMaxIdBytes) + " bytes");
    }
    std::lock_guard lock(m_mutex);
    int stored = 0, duplicates = 0;
    for (const nlohmann::json& e : events) {
        const std::string id = e["id"].get<std::string>();
        // Repeats within one batch count too: new ids a, b, a give stored 2, duplicates 1.
        if (!m_seen.insert(id).second) {
            ++duplicates;
            continue;
        }
        std::string text = e.dump();
        if (m_store.is_open()) m_store << text << '\n';
        m_events.push_back(std::move(text));
        m_ids.push_back(id);
        ++stored;
    }
    // Flushed before the answer is returned, so written lines don't linger in the stream's buffer.
    if (m_store.is_open()) m_store.flush();
    m_duplicates += duplicates;
    return {200, nlohmann::json{{"stored", stored}, {"duplicates", duplicates}}.dump()};
}

std::vector<std::string> EventCollector::Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<std::string> EventCollector::Ids() const {
    std::lock_guard lock(m_mutex);
    return m_ids;
}

// Counts repeats seen by Post since construction; those skipped during replay are not included.
int EventCollector::Duplicates() const {
    std::lock_guard lock(m_mutex);
    return m_duplicates;
}

}  // namespace services
