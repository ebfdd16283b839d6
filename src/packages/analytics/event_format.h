#pragma once
// How an analytics event is written: the checks on its names, its JSON record and its id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pkg::analytics {

enum class ProgressionStatus { Start, Complete, Fail };
// "start", "complete", "fail"
const char* StatusName(ProgressionStatus s);

// Why a progression string or a design event's name cannot be sent; empty when it can. A part is
// 1 to 64 characters of letters, digits, space and _ . - ( ) ! ?; a design name has 1 to 5 parts
// joined by ':'.
std::string ProgressionProblem(const std::string& part);
std::string DesignNameProblem(const std::string& name);

// A random 128-bit id in the UUID form, from the system's entropy: never the game's seeded random
// source, so events change nothing of a seeded run.
std::string NewEventId();

// What every record carries besides its own fields.
struct EventStamp {
    std::string id;
    long long time = 0;  // Unix seconds on the device's clock
    std::string game;    // package identifier
    std::string version;
};

std::string ProgressionRecord(const EventStamp& stamp, ProgressionStatus status, const std::string& p1,
                              const std::string& p2, const std::string& p3);
std::string DesignRecord(const EventStamp& stamp, const std::string& name, float value);

// The record as it leaves the outbox: `{"seq":N,` spliced in front of the stored object.
std::string WithSeq(std::int64_t seq, std::string_view record);
// The "seq" of a record line, when it is a JSON object with one.
std::optional<std::int64_t> SeqOf(std::string_view line);

}  // namespace pkg::analytics
