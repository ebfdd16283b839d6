/*
 * Converts between Unix seconds, shifted moments and ISO text, all over one whole-second count.
 * FromUnix and AddSeconds refuse results outside years 1 to 9999, so Iso can rely on a four-digit
 * year.
 */
#include "packages/notifications/notification.h"

#include "engine/app/app_services.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

namespace pkg::notifications {

DateTime DateTime::FromUnix(long long seconds) {
    if (seconds < kMinUnix || seconds > kMaxUnix)
        throw std::out_of_range("the time " + std::to_string(seconds) + " s lies outside the years 1 to 9999");
    return DateTime(seconds);
}

DateTime DateTime::UtcNow() { return FromUnix(engine::App::Get().WallClockSeconds()); }

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds towards the past, also for negative steps: 10 s plus -0.5 s gives 9.
    const double t = std::floor(static_cast<double>(m_unix) + seconds);
    // Written as a negated test so that NaN, which fails both comparisons, throws here and never
    // reaches the integer cast.
    if (!(t >= static_cast<double>(kMinUnix) && t <= static_cast<double>(kMaxUnix)))
        throw std::out_of_range("adding " + std::to_string(seconds) + " s to " + Iso() +
                                " leaves the years 1 to 9999");
    return DateTime(static_cast<long long>(t));
}

std::string DateTime::Iso() const {
    const std::time_t t = static_cast<std::time_t>(m_unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace pkg::notifications
