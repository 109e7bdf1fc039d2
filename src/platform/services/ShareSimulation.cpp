/*
 * Installs the simulated share service when enabled and passes it the configured answer and delay.
 */
#include "platform/services/ShareSimulation.h"

#include "platform/services/SimulatedShareService.h"

namespace platform {

void ShareSimulation::OnEnable() {
    ShareResult result;
    // Leaves the optional unset, which differs from an empty list.
    if (!answerWithoutList) {
        result.destinations = destinations;
    }
    SimulatedShareService::Install(GetEngine()).SetAutoAnswer(std::move(result), answerAfterFrames);
}

} // namespace platform
