/*
 * Publishes the 3D rigid body to the type registry as "Rigidbody", binding its velocity and
 * kinematic flag through member pointers so both can be reached by field name.
 */
#include "platform/physics/Physics3DTypes.h"

#include "platform/data/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void RegisterPhysics3DTypes(Registry& registry) {
    RegisterComponent<Rigidbody>(registry, "Rigidbody")
        .Category("Physics")
        .Description("A 3D rigid body whose velocity moves its object in the fixed steps.")
        .Field("velocity", &Rigidbody::velocity, "World units per second.")
        .Unit("world units per second")
        .Field("isKinematic", &Rigidbody::isKinematic, "Not moved by its velocity.");
}

} // namespace platform
