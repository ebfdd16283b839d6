/*
 * Turns clock seconds into local day numbers and judges a stored claim against them. Whole day
 * numbers make "yesterday" a difference of exactly 1, whatever the hour or daylight change.
 */
#include "packages/rewards/calendar.h"

#include <ctime>
#include <sstream>

namespace pkg::rewards {

namespace {
// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and needs no special case.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01, era is 5 and doe is 0, giving 5 * 146097 - 719468 = 11017.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

long long CalendarDay(long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // Falls back to the UTC day if local time cannot be worked out.
    if (!localtime_r(&t, &local)) return unixSeconds / 86400;
    return DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::string DailyRecord::Encode() const {
    std::ostringstream s;
    s << "1 " << lastDay << ' ' << streak << ' ' << total << ' ' << pending;
    return s.str();
}

DailyRecord DailyRecord::Decode(const std::string& text) {
    std::istringstream s(text);
    int version = 0;
    DailyRecord r;
    if (!(s >> version >> r.lastDay >> r.streak >> r.total >> r.pending) || version != 1) return {};
    if (r.lastDay < -1 || r.streak < 0 || r.total < 0 || r.pending < 0) return {};
    return r;
}

DayState Evaluate(const DailyRecord& r, long long today, int days) {
    if (days <= 0) return {DayStatus::ClaimedToday, 0};
    if (r.lastDay < 0) return {DayStatus::Claimable, 1};
    // Wraps the cycle: with 7 days, streak 3 gives 4 and streak 7 gives 1.
    if (today == r.lastDay) return {DayStatus::ClaimedToday, r.streak % days + 1};
    if (today < r.lastDay) return {DayStatus::ClockBehind, r.streak % days + 1};
    if (today == r.lastDay + 1) return {DayStatus::Claimable, r.streak % days + 1};
    return {DayStatus::Claimable, 1};
}

}  // namespace pkg::rewards
