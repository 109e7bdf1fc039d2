#include "app/AllTypes.h"

#include "actions/camera/CameraActions.h"
#include "actions/misc/MiscActions.h"
#include "pixelperfect/PixelPerfectTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/Registry.h"

namespace app {

void RegisterAllTypes(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    game::RegisterPixelPerfect(registry);
    game::RegisterMiscActions(registry);
    game::RegisterCameraActions(registry);
}

} // namespace app
