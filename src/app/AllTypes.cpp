#include "app/AllTypes.h"

#include "behaviours/BehaviourTypes.h"
#include "capture/CaptureTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/UITypes.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    platform::RegisterUITypes(registry);
    game::RegisterBehaviours(registry);
    game::RegisterCapture(registry);
}

} // namespace app
