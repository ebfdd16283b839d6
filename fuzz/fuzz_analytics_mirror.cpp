// Any bytes as the analytics mirror (analytics.jsonl) found at start, beside three events waiting
// in the outbox: opening the event log must never crash, and it either writes off the file (one
// logged error, nothing appended) or leaves it ending in a whole line, its old whole lines kept as
// they were, every waiting event after the last whole line's seq appended once.
#include "engine/core/log.h"
#include "engine/store/outbox.h"
#include "engine/store/store.h"
#include "packages/analytics/event_format.h"
#include "packages/analytics/event_log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int once = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return 0;
    }();
    (void)once;
    const fs::path dir = fs::temp_directory_path() / ("crashfire-fuzz-mirror-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = engine::OpenStore(dir);
        auto box = engine::OpenOutbox(dir, "analytics");
        for (int i = 0; i < 3; ++i) box->Append("{\"id\":\"waiting-" + std::to_string(i) + "\"}");
    }
    const std::string before(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / "analytics.jsonl", std::ios::binary) << before;

    engine::LogCapture log;
    {
        auto store = engine::OpenStore(dir);
        pkg::analytics::EventLog events(dir);
    }
    const std::string after = Read(dir / "analytics.jsonl");
    if (log.Count("events are not mirrored") > 0) {
        Check(after == before);
    } else {
        Check(after.empty() || after.back() == '\n');
        const size_t whole = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
        Check(after.compare(0, whole, before, 0, whole) == 0);
        // What was appended: the waiting events, each a line with its seq, in order.
        std::int64_t last = 0;
        for (size_t at = whole; at < after.size();) {
            const size_t end = after.find('\n', at);
            const auto seq = pkg::analytics::SeqOf(std::string_view(after).substr(at, end - at));
            Check(seq && *seq > last && *seq <= 3);
            last = *seq;
            at = end + 1;
        }
    }
    fs::remove_all(dir);
    return 0;
}
