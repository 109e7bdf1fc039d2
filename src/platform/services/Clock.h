#pragma once
/// Wall-clock local date and time, behind an interface so that tests and runs can fix it.

#include <memory>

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
    /// The clock among `services`: the installed one (tests fix the date through Services::Set<Clock>),
    /// else the system's, installed on first use.
    static Clock& Of(Services& services);
};

} // namespace platform
