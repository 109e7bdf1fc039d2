#include "app/AllTypes.h"

#include "actions/misc/MiscActions.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    game::RegisterMiscActions(registry);
}

} // namespace app
