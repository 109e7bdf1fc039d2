#pragma once
/// Wall-clock local date and time, behind an interface so that tests and runs can fix it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Result.h"

#include "platform/math/TextFormat.h"

namespace platform {

class Services;

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;

    /// The system's local time.
    static std::unique_ptr<Clock> System();
    /// Always the same moment.
    static std::unique_ptr<Clock> Fixed(LocalDateTime moment);
    /// A pinned clock for reproducible runs: `start`, advanced by the whole seconds of `elapsed()` (the
    /// run's game time), so that stamps still move on within a run but two runs of one session agree.
    static std::unique_ptr<Clock> Pinned(LocalDateTime start, std::function<double()> elapsed);
    /// The calendar time of a count of seconds since 1970-01-01 00:00:00 UTC (SOURCE_DATE_EPOCH), in UTC.
    static LocalDateTime FromUnixTime(int64_t seconds);
    /// Reads "YYYY-MM-DDTHH:MM:SS" (years 1 to 9999, a real date); fails with what is wrong.
    static Result<LocalDateTime> Parse(const std::string& text);
    /// `t` moved on by `seconds` (0 or more), across days, months and years.
    static LocalDateTime Advance(LocalDateTime t, int64_t seconds);

    /// The clock among `services`: the installed one (tests fix the date through Services::Set<Clock>),
    /// else the system's, installed on first use.
    static Clock& Of(Services& services);
};

} // namespace platform
