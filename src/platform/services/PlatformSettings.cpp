/*
 * Supplies the settings object shared through the services, built with default values when first
 * requested.
 */
#include "platform/services/PlatformSettings.h"

#include "platform/runtime/Services.h"

namespace platform {

PlatformSettings& PlatformSettings::Of(Services& services) {
    return services.GetOrCreate<PlatformSettings>([] { return std::make_unique<PlatformSettings>(); });
}

} // namespace platform
