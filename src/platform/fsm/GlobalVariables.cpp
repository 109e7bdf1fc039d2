/*
 * The factory runs only while the engine's services hold no GlobalVariables; later calls share
 * that instance.
 */
#include "platform/fsm/GlobalVariables.h"

#include "platform/runtime/Engine.h"

namespace platform {

GlobalVariables& GlobalVariables::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<GlobalVariables>([] { return std::make_unique<GlobalVariables>(); });
}

} // namespace platform
