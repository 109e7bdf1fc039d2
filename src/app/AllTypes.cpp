/*
 * Fills a registry with the types that scene files can name, by handing it to one registration
 * function per group of types. The registry must be filled before a scene is loaded or an input
 * script is checked, because both look types up in it by name.
 */
#include "app/AllTypes.h"

#include "actions/camera/CameraActions.h"
#include "actions/misc/MiscActions.h"
#include "actions/physics/PhysicsActions.h"
#include "actions/tween/TweenActions.h"
#include "behaviours/BehaviourTypes.h"
#include "behaviours/BulletBehaviourTypes.h"
#include "behaviours/GlueBehaviourTypes.h"
#include "capture/CaptureTypes.h"
#include "pixelperfect/PixelPerfectTypes.h"
#include "platform/actions/StandardActions.h"
#include "platform/actions/spawning/SpawningActions.h"
#include "platform/audio/AudioTypes.h"
#include "platform/bullets/BulletTypes.h"
#include "platform/combat/CombatTypes.h"
#include "platform/data/Registry.h"
#include "platform/fsm/StateMachineTypes.h"
#include "platform/physics/Physics2DTypes.h"
#include "platform/physics/Physics3DTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/ShareTypes.h"
#include "platform/spawning/SpawningTypes.h"
#include "platform/tween/TweenTypes.h"

namespace app {

// The caller owns the registry; CheckScene, for one, makes a new one, passes it here and only then
// loads the scene with it.
void RegisterAllTypes(platform::Registry& registry) {
    // The engine's own types first, then each game folder's; in this order `list-types` shows them.
    platform::RegisterStateMachineTypes(registry);
    platform::RegisterRenderTypes(registry);
    platform::RegisterPhysics3DTypes(registry);
    platform::RegisterAnimationTypes(registry);
    platform::RegisterUITypes(registry);
    platform::RegisterAudioTypes(registry);
    platform::RegisterShareTypes(registry);
    platform::RegisterTweenTypes(registry);
    platform::RegisterBulletTypes(registry);
    platform::RegisterPhysics2DTypes(registry);
    platform::RegisterCombatTypes(registry);
    platform::RegisterStandardActions(registry);
    platform::RegisterSpawningTypes(registry);
    platform::RegisterSpawningActions(registry);
    // A new game folder needs its own call among these; without it, lookups by name do not find
    // its types, and CheckScript reports a call to one as an unknown type.
    game::RegisterPixelPerfect(registry);
    game::RegisterBehaviours(registry);
    game::RegisterBulletBehaviours(registry);
    game::RegisterGlueBehaviours(registry);
    game::RegisterCapture(registry);
    game::RegisterCameraActions(registry);
    game::RegisterMiscActions(registry);
    game::RegisterPhysicsActions(registry);
    game::RegisterTweenActions(registry);
}

} // namespace app
