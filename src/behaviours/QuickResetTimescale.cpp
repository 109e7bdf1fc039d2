/*
 * Writes the engine's time scale once; later changes stand.
 */
#include "behaviours/QuickResetTimescale.h"

#include "platform/runtime/Engine.h"

namespace game {

void QuickResetTimescale::Start() { GetEngine().GetTime().SetTimeScale(1.0f); }

} // namespace game
