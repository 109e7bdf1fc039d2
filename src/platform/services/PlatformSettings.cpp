#include "platform/services/PlatformSettings.h"

#include "platform/runtime/Engine.h"

namespace platform {

PlatformSettings& PlatformSettings::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<PlatformSettings>([] { return std::make_unique<PlatformSettings>(); });
}

} // namespace platform
