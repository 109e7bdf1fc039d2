/*
 * Fills one registry with the standard actions by passing it to each group's function in turn. A
 * new group needs its header and a call here, or its actions stay out of this registration.
 */
#include "platform/actions/StandardActions.h"

#include "platform/actions/flow/FlowActions.h"
#include "platform/actions/input/InputActions.h"
#include "platform/actions/objects/ObjectActions.h"
#include "platform/actions/physics/Physics2DActions.h"
#include "platform/actions/scene/SceneActions.h"
#include "platform/actions/variables/VariableActions.h"

namespace platform {

void RegisterStandardActions(Registry& registry) {
    RegisterFlowActions(registry);
    RegisterVariableActions(registry);
    RegisterObjectActions(registry);
    RegisterPhysics2DActions(registry);
    RegisterSceneActions(registry);
    RegisterInputActions(registry);
}

} // namespace platform
