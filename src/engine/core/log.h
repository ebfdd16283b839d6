#pragma once
// Engine log: info, warning and error lines to stderr (and a file when set), with a capture that
// tests use to assert on what was said.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Lines below this level are not printed to stderr (captures still see them).
void SetConsoleLevel(LogLevel level);
// Also append every line to this file (empty path: stop).
void SetFile(const std::string& path);
}  // namespace Log

// Records every line logged while it lives (on any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines containing `part` (at `level`, or at any level when omitted).
    int Count(std::string_view part) const;
    int Count(std::string_view part, LogLevel level) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
};

}  // namespace engine
