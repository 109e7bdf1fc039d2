/*
 * Supplies the shared share service, falling back to the base class, whose dialog request does
 * nothing.
 */
#include "platform/services/ShareService.h"

#include <memory>

#include "platform/runtime/Services.h"

namespace platform {

ShareService& ShareService::Shared(Services& services) {
    return services.GetOrCreate<ShareService>([] { return std::make_unique<ShareService>(); });
}

} // namespace platform
