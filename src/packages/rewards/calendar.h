#pragma once
// Calendar arithmetic for the daily rewards: which local calendar day a wall-clock second falls on,
// and where a stored claim record stands against today.
#include <string>

namespace pkg::rewards {

// Days since 1970-01-01 of the local calendar date of `unixSeconds`.
long long CalendarDay(long long unixSeconds);

// The calendar's stored progress, one record so a claim is written in one commit.
struct DailyRecord {
    long long lastDay = -1;  // calendar day of the last claim, -1: never claimed
    int streak = 0;          // the cycle's day (1..N) claimed last
    int total = 0;           // days claimed in all
    int pending = 0;         // a claimed day whose payout has not run yet (0: none)

    std::string Encode() const;
    // A missing or unreadable record reads as a fresh calendar.
    static DailyRecord Decode(const std::string& text);
};

enum class DayStatus {
    Claimable,     // today's reward can be claimed
    ClaimedToday,  // already claimed on this calendar day
    ClockBehind,   // the clock reads a day before the last claim: nothing until it catches up
};

struct DayState {
    DayStatus status = DayStatus::Claimable;
    int nextDay = 1;  // the cycle day a claim today pays (1..days)
};

// `days` is the cycle length; a missed day starts the cycle again, a clock set back keeps it.
DayState Evaluate(const DailyRecord& r, long long today, int days);

}  // namespace pkg::rewards
