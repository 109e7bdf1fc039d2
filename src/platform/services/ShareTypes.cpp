/*
 * Registers the share simulation component with its editable fields and a computed request count,
 * so that data and tools can reach them by name.
 */
#include "platform/services/ShareTypes.h"

#include "platform/data/Registry.h"
#include "platform/services/ShareSimulation.h"
#include "platform/services/SimulatedShareService.h"
#include "platform/runtime/Services.h"
#include "platform/runtime/Engine.h"

namespace platform {

void RegisterShareTypes(Registry& registry) {
    RegisterComponent<ShareSimulation>(registry, "ShareSimulation")
        .Category("Services")
        .Description("Makes the share service answer every share request after some frames (demos, tests).")
        .Field("destinations", &ShareSimulation::destinations, "Where the video goes; empty: the dialog is cancelled.")
        .Field("answerAfterFrames", &ShareSimulation::answerAfterFrames, "Engine frames between request and answer.")
        .Unit("frames")
        .Field("answerWithoutList", &ShareSimulation::answerWithoutList, "Answer with no list of destinations at all.")
        .Property<int32_t>("requestCount", [](const ShareSimulation& s) {
            // Find is used rather than ShareService::Shared, so reading the count does not create
            // a service. The cast gives null both when there is no service and when it is not the
            // simulated one, and the count is then 0.
            auto* sim = dynamic_cast<SimulatedShareService*>(s.GetEngine().GetServices().Find<ShareService>());
            return sim ? sim->GetRequestCount() : 0;
        }, nullptr);
}

} // namespace platform
