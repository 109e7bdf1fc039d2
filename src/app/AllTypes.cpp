#include "app/AllTypes.h"

#include "behaviours/GlueBehaviourTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"
#include "platform/services/ShareTypes.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    platform::RegisterAudioTypes(registry);
    platform::RegisterShareTypes(registry);
    game::RegisterGlueBehaviours(registry);
}

} // namespace app
