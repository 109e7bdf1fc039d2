#include "app/StopSignals.h"

#include <unistd.h>

namespace app {

namespace {

volatile std::sig_atomic_t received = 0;

// Only async-signal-safe work here: record the signal, or leave at once on the second one.
extern "C" void OnStopSignal(int signal) {
    if (received != 0) {
        _exit(128 + signal);
    }
    received = signal;
}

} // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file writes and waits carry on; the run checks the flag per frame
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

int StopSignals::Received() { return received; }

} // namespace app
