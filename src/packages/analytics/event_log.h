#pragma once
// Where events are written on the device: the outbox in the store's database (the record that
// counts, kept until the collector has it) and its mirror, <data-dir>/analytics.jsonl, one JSON
// object a line in the order written.
#include "engine/store/outbox.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace pkg::analytics {

class EventLog {
public:
    // Beyond this many waiting events the oldest go at the next start (a build without an upload
    // address would otherwise grow the database for ever).
    static constexpr std::size_t kMaxStored = 10000;

    // Empty `dataDir`: an outbox in memory and no mirror.
    explicit EventLog(const std::filesystem::path& dataDir);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Commits the record to the outbox, then appends it to the mirror; returns its sequence number.
    std::int64_t Write(const std::string& record);

    engine::Outbox& Outbox() { return *m_outbox; }
    const std::filesystem::path& MirrorPath() const { return m_mirrorPath; }

private:
    // A kill can fall between the outbox's commit and the mirror's line, or cut a line short: the
    // torn tail goes and the waiting records after the last whole line are appended again.
    void CatchUpMirror();
    void AppendLine(std::int64_t seq, const std::string& record);

    std::unique_ptr<engine::Outbox> m_outbox;
    std::filesystem::path m_mirrorPath;
    int m_fd = -1;
    bool m_mirrorFailed = false;
};

}  // namespace pkg::analytics
