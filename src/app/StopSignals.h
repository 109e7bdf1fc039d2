#pragma once
/// Catches SIGINT and SIGTERM while a run goes on, so that the run can end cleanly after the frame it is
/// in: the handler only records the signal. A second signal ends the process at once with 128 + its
/// number. The previous handlers come back when the guard goes.

#include <csignal>

namespace app {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The first signal received since the guard was made (SIGINT or SIGTERM), 0 while none came.
    static int Received();
    /// The exit status a run stopped by `signal` ends with: 130 for SIGINT, 143 for SIGTERM.
    static int ExitStatus(int signal) { return 128 + signal; }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace app
