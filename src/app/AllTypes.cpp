#include "app/AllTypes.h"

#include "actions/misc/MiscActions.h"
#include "behaviours/GlueBehaviourTypes.h"
#include "pixelperfect/PixelPerfectTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"
#include "platform/services/ShareTypes.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    // The engine's own types first, then each game folder's.
    platform::RegisterPlatformTypes(registry);
    platform::RegisterAudioTypes(registry);
    platform::RegisterShareTypes(registry);
    game::RegisterPixelPerfect(registry);
    game::RegisterGlueBehaviours(registry);
    game::RegisterMiscActions(registry);
}

} // namespace app
