/*
 * Sends each log line to the console, an optional file and the live captures. One state object
 * holds the loggers, the console level and the capture list, and its mutex covers their use, so
 * lines from several threads reach the outputs in one order. Each capture has a second mutex,
 * taken after the state mutex while writing and alone when entries are read.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState* s = [] {
        auto* st = new LogState();  // never destroyed: logging may happen during static teardown
        st->console = spdlog::stderr_color_mt("crashfire");
        st->console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        st->console->set_level(spdlog::level::trace);
        return st;
    }();
    return *s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        default: return spdlog::level::err;
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // With the console level at Warning (1), an Info line (0) is not printed but still goes to the
    // file and the captures. The text is an argument to "{}", so braces in it are not parsed as a
    // format.
    if (level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", text);
    if (s.file) s.file->log(ToSpd(level), "{}", text);
    for (LogCapture* c : s.captures) c->Add(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        s.file->flush();
        // The logger name is the same on each call, and spdlog refuses a name still in its
        // registry, so the old logger is dropped first.
        spdlog::drop(s.file->name());
        s.file.reset();
    }
    if (path.empty()) return;
    try {
        s.file = spdlog::basic_logger_mt("crashfire-file-" + std::to_string(reinterpret_cast<uintptr_t>(&s)), path);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the console logger, because Log::Write would lock the mutex already
        // held here. s.file stays null, so only file output is off.
        s.console->warn("cannot open log file {}: {}", path, e.what());
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no line can reach this capture once it has left the list.
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({level, std::string(text)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

// Counts entries, not occurrences: a line holding `part` twice adds one.
int LogCapture::Count(std::string_view part) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
        [&](const LogEntry& e) { return e.text.find(part) != std::string::npos; }));
}

int LogCapture::Count(std::string_view part, LogLevel level) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(part) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}  // namespace engine
