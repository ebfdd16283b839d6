#pragma once
// The analytics collector of the services server: takes a batch of events as JSON, keeps each id
// once (a batch sent again after a lost answer is recognised by its ids) and answers with what it
// stored. No HTTP here, so tests can drive it directly.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace services {

struct CollectorAnswer {
    int status = 200;
    std::string body;  // JSON: {"stored":n,"duplicates":m}, or {"error":"..."} with 400
};

class EventCollector {
public:
    // Batches over this are refused whole.
    static constexpr std::size_t kMaxBatchBytes = std::size_t{8} << 20;

    // `store`: a JSON-lines file of the kept events, read back first so a restarted collector still
    // knows the ids it has; empty: kept in memory only.
    explicit EventCollector(std::filesystem::path store = {});

    // A batch `{"events":[{"id":"...",...},...]}`: every event needs a non-empty string id.
    CollectorAnswer Post(const std::string& body);

    // The kept events as JSON text, in arrival order, and their ids.
    std::vector<std::string> Events() const;
    std::vector<std::string> Ids() const;
    int Duplicates() const;

private:
    mutable std::mutex m_mutex;
    std::filesystem::path m_storePath;
    std::ofstream m_store;
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_events;
    std::vector<std::string> m_ids;
    int m_duplicates = 0;
};

}  // namespace services
