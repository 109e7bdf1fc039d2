#include "platform/actions/StandardActions.h"

#include "platform/actions/input/InputActions.h"

namespace platform {

void RegisterStandardActions(Registry& registry) {
    RegisterInputActions(registry);
}

} // namespace platform
