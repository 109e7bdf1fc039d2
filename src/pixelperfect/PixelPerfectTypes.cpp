#include "pixelperfect/PixelPerfectTypes.h"

#include "platform/data/Registry.h"

namespace game {

void RegisterPixelPerfect(platform::Registry& registry) { (void)registry; }

} // namespace game
