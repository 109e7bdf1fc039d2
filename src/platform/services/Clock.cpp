#include "platform/services/Clock.h"

#include <ctime>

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

} // namespace

std::unique_ptr<Clock> Clock::System() { return std::make_unique<SystemClock>(); }
std::unique_ptr<Clock> Clock::Fixed(LocalDateTime moment) { return std::make_unique<FixedClock>(moment); }

Clock& Clock::Of(Services& services) { return services.GetOrCreate<Clock>([] { return System(); }); }

} // namespace platform
