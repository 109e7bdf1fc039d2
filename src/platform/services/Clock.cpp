/*
 * Converts calendar dates to seconds since 1970-01-01 and back, and builds three kinds of clock:
 * the system's local time, a stored moment, and a start moved on by elapsed seconds. Advance and
 * Parse go through ToSeconds and FromSeconds, which know no time zones, so a day there has 86400
 * seconds.
 */
#include "platform/services/Clock.h"

#include <cmath>
#include <ctime>
#include <regex>

#include "platform/runtime/Services.h"

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime t) : t_(t) {}
    LocalDateTime Now() const override { return t_; }

private:
    LocalDateTime t_;
};

class PinnedClock final : public Clock {
public:
    PinnedClock(LocalDateTime start, std::function<double()> elapsed) : start_(start), elapsed_(std::move(elapsed)) {}
    LocalDateTime Now() const override {
        // An empty function counts as no time passed, since calling it would throw. NaN, infinite
        // and negative values also give 0, and 5.9 gives 5.
        const double e = elapsed_ ? elapsed_() : 0.0;
        return Advance(start_, std::isfinite(e) && e > 0.0 ? static_cast<int64_t>(std::floor(e)) : 0);
    }

private:
    LocalDateTime start_;
    std::function<double()> elapsed_;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to start in March, which puts the leap day at its end. 1970-01-01 becomes
    // year 1969, era 4, year of era 369 and day of era 135080, and 4 * 146097 + 135080 - 719468 =
    // 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, LocalDateTime& t) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing. On the era's last day this is (146096 - 100 + 4 -
    // 1) / 365 = 399; without the last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    t.year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
}

LocalDateTime FromSeconds(int64_t total) {
    // Rounds down for negative totals too, so that rest stays within 0 to 86399: -1 gives day -1
    // and 23:59:59.
    const int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const int64_t rest = total - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t ToSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

} // namespace

std::unique_ptr<Clock> Clock::Pinned(LocalDateTime start, std::function<double()> elapsed) {
    return std::make_unique<PinnedClock>(start, std::move(elapsed));
}

LocalDateTime Clock::FromUnixTime(int64_t seconds) { return FromSeconds(seconds); }

LocalDateTime Clock::Advance(LocalDateTime t, int64_t seconds) { return FromSeconds(ToSeconds(t) + seconds); }

Result<LocalDateTime> Clock::Parse(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))"))) {
        return Status::Error("expected YYYY-MM-DDTHH:MM:SS, for example 2017-12-18T00:39:12, got \"" + text + "\"");
    }
    LocalDateTime t{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
    // A date that does not exist changes on the round trip: 2017-02-30 comes back as 2017-03-02.
    // The time fields need their own limits, as 00:00:60 would become 00:01:00 on the same day and
    // pass.
    LocalDateTime check = FromSeconds(ToSeconds(t));
    if (t.year < 1 || t.hour > 23 || t.minute > 59 || t.second > 59 || check.year != t.year || check.month != t.month ||
        check.day != t.day) {
        return Status::Error("no such date and time: \"" + text + "\"");
    }
    return t;
}

std::unique_ptr<Clock> Clock::System() { return std::make_unique<SystemClock>(); }
std::unique_ptr<Clock> Clock::Fixed(LocalDateTime moment) { return std::make_unique<FixedClock>(moment); }

Clock& Clock::Of(Services& services) { return services.GetOrCreate<Clock>([] { return System(); }); }

} // namespace platform
