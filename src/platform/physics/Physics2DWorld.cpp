/*
 * Runs the Box2D world of a scene and connects it to the engine's bodies and colliders.
 * Physics2DWorld is a thin front: Impl owns the shared WorldState and the units that work on it,
 * and most calls look up a component's state there or pass it to a unit. FixedStep drives the
 * cycle of copying in, simulating, applying deferred work, copying out and flushing contacts.
 * Components without a state or live body are tolerated: getters fall back to stored or neutral
 * values, and velocity setters do nothing.
 */
#include "platform/physics/Physics2DWorld.h"

#include "platform/physics/BodySync.h"
#include "platform/physics/ColliderSync.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/WorldState.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace internal {

namespace {
// Counts up from 1 across all worlds, so a new world does not reuse the id of a destroyed one.
uint64_t NextWorldId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

WorldState::WorldState(Scene& s) : scene(s), id(NextWorldId()), world(b2Vec2(0.0f, -9.81f)) {}

} // namespace internal

using internal::BodyState;
using internal::ColliderState;

// The units share one state; each step runs them in the documented order.
struct Physics2DWorld::Impl {
    // Members are built in declaration order, and each unit takes references to earlier ones.
    // Destruction runs in reverse, so the units go before the state they refer to. Keep `state`
    // first.
    explicit Impl(Scene& scene) : state(scene), contacts(state.world), bodies(state), colliders(state, bodies, contacts) {}

    internal::WorldState state;
    internal::ContactEvents contacts;
    internal::BodySync bodies;
    internal::ColliderSync colliders;

    void Step(float dt) {
        bodies.SyncAllIn();
        colliders.SyncAll();
        state.world.Step(dt, kVelocityIterations, kPositionIterations);
        // Box2D is locked while it steps and can't create or destroy bodies and fixtures then, so
        // deferred changes wait until Step has returned.
        bodies.ApplyDeferred();
        colliders.ApplyDeferred();
        bodies.SyncOut();
        contacts.Flush();
    }
};

Physics2DWorld::Physics2DWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
    // Every physics component joins its scene's world as it is added, or as its object arrives from
    // another scene; only survivors that arrived before this world existed are still outside it.
    const std::vector<SceneObject*> objects = scene.GetObjects();
    // All bodies are added before any collider, so a collider finds them registered whatever the
    // order of the objects.
    for (SceneObject* o : objects) {
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>()) {
            AddBody(*rb);
        }
    }
    for (SceneObject* o : objects) {
        for (Collider2D* c : o->GetComponents<Collider2D>()) {
            AddCollider(*c);
        }
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Physics2DWorld::~Physics2DWorld() = default;

Vector2 Physics2DWorld::GetGravity() const {
    const b2Vec2 g = impl_->state.world.GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::SetGravity(const Vector2& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        return;
    }
    impl_->state.world.SetGravity(b2Vec2(gravity.x, gravity.y));
    // Box2D does not apply gravity to sleeping bodies, so without waking them a resting body would
    // ignore the change.
    for (const auto& b : impl_->state.bodies) {
        if (b->body) {
            b->body->SetAwake(true);
        }
    }
}

const CollisionLayers& Physics2DWorld::GetLayers() const { return impl_->state.layers; }

void Physics2DWorld::SetLayers(const CollisionLayers& layers) {
    // Stored first, so that LayersChanged works with the new layers.
    impl_->state.layers = layers;
    impl_->colliders.LayersChanged();
}

void Physics2DWorld::FixedStep(float dt) {
    // A zero, negative, NaN or infinite step is skipped whole, including synchronisation and
    // contact events.
    if (dt > 0.0f && std::isfinite(dt)) {
        impl_->Step(dt);
    }
}

void Physics2DWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    // When SetIgnored returns false, neither collider is refreshed.
    if (!impl_->contacts.SetIgnored(a, b, ignore)) {
        return;
    }
    impl_->colliders.Toggled(a);
    impl_->colliders.Toggled(b);
}

bool Physics2DWorld::IsIgnoringCollision(const Collider2D& a, const Collider2D& b) const {
    return impl_->contacts.IsIgnoring(a, b);
}

bool Physics2DWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return impl_->contacts.IsTouching(a, b);
}

int32_t Physics2DWorld::GetBodyCount() const { return impl_->state.world.GetBodyCount(); }

int32_t Physics2DWorld::GetPieceCount(const Collider2D& collider) const {
    const ColliderState* s = impl_->state.StateOf(collider);
    return s ? static_cast<int32_t>(s->fixtures.size()) : 0;
}

void Physics2DWorld::AddCollider(Collider2D& collider) { impl_->colliders.Add(collider); }

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
    if (ColliderState* s = impl_->state.StateOf(collider)) {
        impl_->colliders.Remove(*s);
    }
}

void Physics2DWorld::ColliderToggled(Collider2D& collider) { impl_->colliders.Toggled(collider); }
void Physics2DWorld::AddBody(Rigidbody2D& body) { impl_->bodies.Add(body); }

void Physics2DWorld::RemoveBody(Rigidbody2D& body) {
    if (BodyState* b = impl_->state.StateOf(body)) {
        // Destroying a Box2D body destroys its fixtures too, so the colliders must let go of it
        // first or they would keep dangling pointers.
        impl_->colliders.LetGo(*b);
        impl_->bodies.Remove(*b);
    }
}

void Physics2DWorld::BodyTypeChanged(Rigidbody2D& body) { impl_->bodies.TypeChanged(body); }

Vector2 Physics2DWorld::GetBodyVelocity(const Rigidbody2D& body) const {
    const BodyState* b = impl_->state.StateOf(body);
    // Before a live body exists, the value stored in the component answers.
    if (!b || !b->body) {
        return body.velocity_;
    }
    const b2Vec2 v = b->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Physics2DWorld::SetBodyVelocity(Rigidbody2D& body, const Vector2& velocity) {
    if (BodyState* b = impl_->state.StateOf(body); b && b->body) {
        b->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float Physics2DWorld::GetBodyAngularVelocity(const Rigidbody2D& body) const {
    const BodyState* b = impl_->state.StateOf(body);
    // Box2D works in radians per second, the component in degrees: 90 degrees is about 1.571
    // radians.
    return b && b->body ? b->body->GetAngularVelocity() * internal::kRadToDeg : body.angularVelocity_;
}

void Physics2DWorld::SetBodyAngularVelocity(Rigidbody2D& body, float degreesPerSecond) {
    if (BodyState* b = impl_->state.StateOf(body); b && b->body) {
        b->body->SetAngularVelocity(degreesPerSecond * internal::kDegToRad);
    }
}

bool Physics2DWorld::IsBodyAwake(const Rigidbody2D& body) const {
    const BodyState* b = impl_->state.StateOf(body);
    // A disabled body counts as not awake, whatever its own awake flag says.
    return b && b->body && b->body->IsEnabled() && b->body->IsAwake();
}

} // namespace platform
