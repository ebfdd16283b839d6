/*
 * Stores each event twice: first in the outbox, which gives it a sequence number, then as a line
 * of the mirror file. The constructor trims the outbox and repairs the mirror before the first
 * Write can append to it. A mirror that cannot be opened, read or written is given up for the
 * session, while the outbox goes on taking events.
 */
#include "packages/analytics/event_log.h"

#include "packages/analytics/event_format.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pkg::analytics {
namespace {
namespace fs = std::filesystem;

// The tail read to find the last whole line; a line is a few hundred bytes.
constexpr off_t kTailBytes = 64 * 1024;

// write() may take only part of the text, so the loop goes on from where it stopped and retries
// after a signal. On false a partial line may be left in the file; the next start cuts it off.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

EventLog::EventLog(const fs::path& dataDir) {
    if (dataDir.empty()) {
        m_outbox = engine::MakeMemoryOutbox();
        return;
    }
    m_outbox = engine::OpenOutbox(dataDir, "analytics");
    // With 10250 waiting, the oldest 250 go. This comes before the mirror catches up, so dropped
    // events are not appended there.
    if (const size_t n = m_outbox->Size(); n > kMaxStored) {
        std::vector<std::int64_t> old;
        for (const engine::OutboxEntry& e : m_outbox->Oldest(n - kMaxStored)) old.push_back(e.seq);
        m_outbox->Remove(old);
        engine::Log::Warning("analytics: {} events were never delivered; the oldest {} are dropped", n, old.size());
    }
    m_mirrorPath = dataDir / "analytics.jsonl";
    m_fd = ::open(m_mirrorPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        engine::Log::Error("analytics: cannot open {}: {}; events are not mirrored this session", m_mirrorPath.string(),
                           std::strerror(errno));
        m_mirrorFailed = true;
        return;
    }
    CatchUpMirror();
}

EventLog::~EventLog() {
    if (m_fd >= 0) ::close(m_fd);
}

std::int64_t EventLog::Write(const std::string& record) {
    // The outbox comes first because the mirror's line needs its number, and because a line lost
    // after this point can be rebuilt from the outbox.
    const std::int64_t seq = m_outbox->Append(record);
    AppendLine(seq, record);
    return seq;
}

void EventLog::AppendLine(std::int64_t seq, const std::string& record) {
    if (m_fd < 0 || m_mirrorFailed) return;
    // One write per line: a kill cannot interleave two, and O_APPEND keeps them in order.
    if (!WriteAll(m_fd, WithSeq(seq, record) + "\n")) {
        engine::Log::Error("analytics: cannot write {}: {}; events are not mirrored this session", m_mirrorPath.string(),
                           std::strerror(errno));
        m_mirrorFailed = true;
    }
}

void EventLog::CatchUpMirror() {
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    std::int64_t lastSeq = 0;
    if (size > 0) {
        const off_t from = size > kTailBytes ? size - kTailBytes : 0;
        std::string tail(static_cast<size_t>(size - from), '\0');
        if (::pread(m_fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size())) {
            engine::Log::Error("analytics: cannot read {}; events are not mirrored this session", m_mirrorPath.string());
            m_mirrorFailed = true;
            return;
        }
        const size_t lastBreak = tail.rfind('\n');
        // The offset just past the last line break. In a 1000-byte file whose last break is at
        // 989, `whole` is 990 and 10 bytes are cut. A short file without a break gives 0 and is
        // emptied.
        const off_t whole = lastBreak == std::string::npos ? from : from + static_cast<off_t>(lastBreak) + 1;
        if (whole < size) {
            if (lastBreak == std::string::npos && from > 0) {
                // A line longer than the tail: not one of ours; leave the file alone.
                engine::Log::Error("analytics: {} does not end in a line of ours; events are not mirrored this session",
                                   m_mirrorPath.string());
                m_mirrorFailed = true;
                return;
            }
            engine::Log::Warning("analytics: {} ended in a cut line ({} bytes); dropped", m_mirrorPath.string(),
                                 static_cast<long long>(size - whole));
            if (::ftruncate(m_fd, whole) != 0) {
                m_mirrorFailed = true;
                return;
            }
        }
        if (lastBreak != std::string::npos) {
            // Finds the break before the last one, to isolate the last whole line: in "a\nbb\n"
            // the breaks are at 1 and 4, so the line is the 2 bytes from 2. If it has no readable
            // seq, lastSeq stays 0 and catching up starts at the oldest waiting record.
            const size_t start = tail.rfind('\n', lastBreak == 0 ? 0 : lastBreak - 1);
            const size_t begin = (start == std::string::npos || start >= lastBreak) ? 0 : start + 1;
            if (auto seq = SeqOf(std::string_view(tail).substr(begin, lastBreak - begin))) lastSeq = *seq;
        }
    }
    for (;;) {
        const std::vector<engine::OutboxEntry> missing = m_outbox->Oldest(256, lastSeq);
        if (missing.empty()) break;
        for (const engine::OutboxEntry& e : missing) AppendLine(e.seq, e.body);
        // Moving on even when AppendLine has given up the mirror is what ends the loop after a
        // write error.
        lastSeq = missing.back().seq;
    }
}

}  // namespace pkg::analytics
