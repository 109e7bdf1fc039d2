#pragma once
// The collider side of the 2D physics world: which body each collider rides on (its rigid body's or a
// static one of its own), the pieces (fixtures) built from its shape, and their filtering when a
// collider is switched.

#include "platform/physics/BodySync.h"
#include "platform/physics/WorldState.h"

namespace platform::internal {

class ContactEvents;
struct Affine2;

class ColliderSync {
public:
    ColliderSync(WorldState& state, BodySync& bodies, ContactEvents& contacts)
        : s_(state), bodies_(bodies), contacts_(contacts) {}

    void Add(Collider2D& c);
    void Remove(ColliderState& s);
    /// The body goes: its colliders lose their pieces now and find a new body (or a static one) in the
    /// next step.
    void LetGo(BodyState& b);

    /// Before the step, for every collider in turn: its body, pose and pieces, rebuilt only when something
    /// they are made of changed.
    void SyncAll();

    /// An enabled switch or an ignored pair: contacts are looked at again (after the step when it is busy).
    void Toggled(Collider2D& c);
    void ApplyDeferred();
    /// The world's layer table changed: every piece takes its layer's bits again.
    void LayersChanged();

private:
    void Sync(ColliderState& s);
    void Detach(ColliderState& s);
    void DestroyPieces(ColliderState& s, bool updateMass);
    BodyState* FindBodyFor(const Collider2D& c) const;
    bool Unchanged(ColliderState& s, const Collider2D& c);
    void BuildPieces(ColliderState& s, const Affine2& m);
    void WakeAround(const ColliderState& s);
    void Refilter(ColliderState& s);

    WorldState& s_;
    BodySync& bodies_;
    ContactEvents& contacts_;
    // One scratch shape for all colliders, filled by each in turn: a kind fills only the parts it uses
    // (a box leaves the circle's centre and radius as the collider before it left them), and those parts
    // are in the signature too, so the pieces are rebuilt exactly when they always were.
    Shape2D shape_;
    std::vector<float> signature_;  // scratch
};

} // namespace platform::internal
