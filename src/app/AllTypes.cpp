#include "app/AllTypes.h"

#include "actions/misc/MiscActions.h"
#include "actions/tween/TweenActions.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"
#include "platform/tween/TweenTypes.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    platform::RegisterTweenTypes(registry);
    game::RegisterMiscActions(registry);
    game::RegisterTweenActions(registry);
}

} // namespace app
