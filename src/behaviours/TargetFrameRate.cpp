/*
 * Sets the engine's rate once; 60 is fixed here.
 */
#include "behaviours/TargetFrameRate.h"

#include "platform/runtime/Engine.h"

namespace game {

void TargetFrameRate::Start() { GetEngine().GetTime().SetTargetFrameRate(60); }

} // namespace game
