#pragma once
// The rigid-body side of the 2D physics world: a body per Rigidbody2D, its settings, type and mass, and
// the poses copied between objects and bodies around each step.

#include "platform/physics/WorldState.h"

namespace platform::internal {

class BodySync {
public:
    explicit BodySync(WorldState& state) : s_(state) {}

    void Add(Rigidbody2D& rb);
    /// Forgets the body; its colliders must have been let go first.
    void Remove(BodyState& b);

    void Create(BodyState& b);
    /// Mass, centre and inertia from the pieces of the colliders riding on the body.
    void ApplyMass(BodyState& b);
    /// Kinematic or simulated, as the component says.
    void ApplyType(BodyState& b);
    /// A type switch asked for while the world was stepping.
    void TypeChanged(Rigidbody2D& rb);
    void ApplyDeferred();

    /// Before the step, for every body: activity, type, settings, and the pose of an object that code moved.
    void SyncAllIn();
    /// After the step: the poses of the bodies that moved, to their objects.
    void SyncOut();

private:
    void SyncIn(BodyState& b);
    void ApplySettings(BodyState& b);

    WorldState& s_;
};

} // namespace platform::internal
