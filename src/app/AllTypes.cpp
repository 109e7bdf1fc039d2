#include "app/AllTypes.h"

#include "behaviours/BulletBehaviourTypes.h"
#include "platform/bullets/BulletTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    platform::RegisterBulletTypes(registry);
    game::RegisterBulletBehaviours(registry);
}

} // namespace app
