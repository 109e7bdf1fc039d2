#include "platform/services/ShareService.h"

#include <memory>

#include "platform/runtime/Engine.h"

namespace platform {

ShareService& ShareService::Shared(Engine& engine) {
    return engine.GetServices().GetOrCreate<ShareService>([] { return std::make_unique<ShareService>(); });
}

} // namespace platform
