#include "app/AllTypes.h"

#include "actions/misc/MiscActions.h"
#include "actions/physics/PhysicsActions.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2DTypes.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    platform::RegisterPhysics2DTypes(registry);
    game::RegisterMiscActions(registry);
    game::RegisterPhysicsActions(registry);
}

} // namespace app
