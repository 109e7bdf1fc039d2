/*
 * Describes the two 2D physics actions to the registry, one chain of calls per action, with the
 * sections and titles that group their fields. The chains only describe the fields; how the
 * settings interact is decided in each action's OnEnter.
 */
#include "actions/physics/PhysicsActions.h"

#include "actions/physics/EnableCollider2D.h"
#include "actions/physics/Physics2dIgnoreCollision.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/physics/Collider2DFieldTraits.h"

namespace game {

void RegisterPhysicsActions(platform::Registry& registry) {
    // The ways of choosing a target can be set together, and OnEnter ranks them. allCollider wins:
    // it sets colliderSelect back to None and skips the single component. Otherwise a selected
    // kind runs its type pass, and a given component is switched as well. With Box and a component
    // both set, the object's box colliders are switched first, then that component. The type pass
    // also overwrites script with the type name of the selected kind.
    platform::RegisterAction<EnableCollider2D>(registry, "EnableCollider2D")
        .Category("Physics 2d")
        .Description("Enables or disables 2D colliders of a scene object (all, one kind, or one given "
                     "collider), optionally with its active children; the Rigidbody kind switches 2D rigid "
                     "bodies between kinematic and simulated.")
        .Section("Setup")
        .Field("sceneNode", &EnableCollider2D::sceneNode, "The object whose colliders are switched.")
        .Field("component", &EnableCollider2D::component,
               "Optionally drag a 2D Collider directly into this field (Script name will be ignored).")
        .Title("Collider")
        .Field("script", &EnableCollider2D::script, "The name of the Collider to enable/disable.")
        .Title("or 2D Collider DropDown")
        .Field("colliderSelect", &EnableCollider2D::colliderSelect, "or 2D Collider Type Select")
        .Title("or 2D Collider Type Select")
        .Section("Options")
        .Required("enable", &EnableCollider2D::enable, "Set to True to enable, False to disable.")
        .Field("inclChildren", &EnableCollider2D::inclChildren, "Should the object Children be included?")
        .Section("Collider Option")
        .Required("allCollider", &EnableCollider2D::allCollider, "Switch every 2D collider of the object.");

    // Both fallback texts match the early returns in doIgnoreCollision, after which OnEnter still
    // finishes the action.
    platform::RegisterAction<Physics2dIgnoreCollision>(registry, "Physics2dIgnoreCollision")
        .Category("Physics 2d")
        .Description("Makes the 2d collision detection system ignore all collisions between collider1 and "
                     "collider2.")
        .Required("collider1", &Physics2dIgnoreCollision::collider1, "The first collider")
        .Fallback("the action changes nothing and finishes")
        .Required("collider2", &Physics2dIgnoreCollision::collider2, "The second collider")
        .Fallback("the action changes nothing and finishes")
        .Field("ignoreCollision", &Physics2dIgnoreCollision::ignoreCollision,
               "Wether to ignore or not the collisions between collider 1 and 2.");
}

} // namespace game
