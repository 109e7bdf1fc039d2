#pragma once
/// Every type scene files can name: the engine's and each game folder's.

namespace platform {
class Registry;
}

namespace app {

void RegisterAllTypes(platform::Registry& registry);

} // namespace app
