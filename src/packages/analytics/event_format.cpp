/*
 * Checks event names and builds the JSON text of events. The checks return a reason, or an empty
 * string when the text may be sent; the record builders do not run them, so a caller checks first
 * and builds second. A built record has no sequence number: WithSeq splices one in and SeqOf reads
 * it back from a line. Only the id generator keeps state between calls, behind its own lock.
 */
#include "packages/analytics/event_format.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <mutex>
#include <random>

namespace pkg::analytics {
namespace {

constexpr size_t kMaxPart = 64;
constexpr int kMaxDesignParts = 5;

// Takes an unsigned char so that bytes from 0x80 up compare above 'z' and are refused, which rules
// out accented letters in UTF-8. A colon is refused too, so a progression string is a single part.
bool Allowed(unsigned char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return std::string_view(" _.-()!?").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string PartProblem(std::string_view part) {
    if (part.empty()) return "an empty part";
    if (part.size() > kMaxPart) return "a part longer than " + std::to_string(kMaxPart) + " characters";
    for (unsigned char c : part)
        if (!Allowed(c)) return "a character other than letters, digits, space and _ . - ( ) ! ?";
    return {};
}

nlohmann::json Base(const EventStamp& stamp, const char* category) {
    nlohmann::json j;
    j["id"] = stamp.id;
    j["time"] = stamp.time;
    j["game"] = stamp.game;
    j["version"] = stamp.version;
    j["category"] = category;
    return j;
}

}  // namespace

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

std::string ProgressionProblem(const std::string& part) { return PartProblem(part); }

std::string DesignNameProblem(const std::string& name) {
    int parts = 0;
    size_t from = 0;
    for (;;) {
        const size_t colon = name.find(':', from);
        // For "a:b" the first pass takes "a" and the second, from index 2, takes "b". After a
        // trailing colon `from` equals the name's length, where substr gives an empty part, so
        // "a:" is refused.
        const std::string_view part = std::string_view(name).substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (std::string p = PartProblem(part); !p.empty()) return p;
        if (++parts > kMaxDesignParts) return "more than " + std::to_string(kMaxDesignParts) + " parts";
        if (colon == std::string::npos) return {};
        from = colon + 1;
    }
}

std::string NewEventId() {
    static std::mutex mutex;
    static std::mt19937_64 bits = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    std::array<uint64_t, 2> v;
    {
        std::lock_guard lock(mutex);
        v = {bits(), bits()};
    }
    // Version 4, variant 10.
    v[0] = (v[0] & ~uint64_t{0xF000}) | uint64_t{0x4000};
    // The top two bits become 10, so the id's fourth group starts with 8, 9, a or b.
    v[1] = (v[1] & ~(uint64_t{3} << 62)) | (uint64_t{2} << 62);
    char out[40];
    std::snprintf(out, sizeof out, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(v[0] >> 32),
                  static_cast<unsigned>((v[0] >> 16) & 0xFFFF), static_cast<unsigned>(v[0] & 0xFFFF),
                  static_cast<unsigned>(v[1] >> 48), static_cast<unsigned long long>(v[1] & 0xFFFFFFFFFFFFull));
    return out;
}

std::string ProgressionRecord(const EventStamp& stamp, ProgressionStatus status, const std::string& p1,
                              const std::string& p2, const std::string& p3) {
    nlohmann::json j = Base(stamp, "progression");
    j["status"] = StatusName(status);
    j["progression"] = {p1, p2, p3};
    return j.dump();
}

std::string DesignRecord(const EventStamp& stamp, const std::string& name, float value) {
    nlohmann::json j = Base(stamp, "design");
    j["name"] = name;
    // NaN or infinity would be dumped as null, so the value has to be finite by now.
    j["value"] = static_cast<double>(value);
    return j.dump();
}

std::string WithSeq(std::int64_t seq, std::string_view record) {
    // The record must start with its '{'. With seq 7, {"a":1} becomes {"seq":7,"a":1}, while {}
    // gets no comma and becomes {"seq":7}.
    std::string out = "{\"seq\":" + std::to_string(seq);
    if (record.size() > 2) out += ',';
    out.append(record.substr(1));
    return out;
}

std::optional<std::int64_t> SeqOf(std::string_view line) {
    // With exceptions off, a broken line parses to a discarded value, which is not an object, so
    // it ends as nullopt.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find("seq");
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

}  // namespace pkg::analytics
