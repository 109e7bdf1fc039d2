#pragma once
// The 2D physics world's internal state, shared by its units (BodySync, ColliderSync, ContactEvents):
// the library's world, one record per rigid body and per collider, and the helpers they all use.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {
class Scene;
class SceneObject;
} // namespace platform

namespace platform::internal {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// Poses and shapes beyond these bounds are not handed to the physics library: its bounding-box
// arithmetic overflows there, which it treats as fatal.
inline constexpr float kMaxPosition = 1e7f;
inline constexpr float kMaxExtent = 1e6f;

inline bool UsablePosition(const Vector3& v) {
    return std::fabs(v.x) <= kMaxPosition && std::fabs(v.y) <= kMaxPosition && std::isfinite(v.z);
}
inline bool Usable(const b2Vec2& v) { return std::fabs(v.x) <= kMaxExtent && std::fabs(v.y) <= kMaxExtent; }
inline float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
inline float AngleOf(const Quaternion& q) { return q.EulerAngles().z * kDegToRad; }
// Whether a pose reads equal to itself: only then does "unchanged since last seen" mean "equal".
inline bool SelfEqual(const Vector3& p, const Quaternion& q) { return p == p && q == q; }

/// A collider's key in pair tables: its handle, which is never reused.
inline uint64_t KeyOf(ObjectHandle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
inline ObjectHandle HandleOf(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}

struct ColliderState;

// The fields every step reads come first in both records, so that a step over many of them touches as
// few cache lines as it can.
struct BodyState {
    Rigidbody2D* rigidbody = nullptr;
    SceneObject* object = nullptr;  // the rigid body's, for the whole life of the component
    b2Body* body = nullptr;
    uint64_t seenStamp = 0;  // the object's hierarchy stamp when lastPosition was taken; 0: never
    // The object's pose as last seen or written, and the body's pose at that moment.
    Vector3 lastPosition;
    Quaternion lastRotation;
    b2Vec2 lastBodyPosition{0.0f, 0.0f};
    float lastBodyAngle = 0.0f;
    // Settings as last handed to the body (the body definition's defaults at first).
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    bool freezeRotation = false;
    size_t index = 0;  // in WorldState::bodies
    std::vector<ColliderState*> colliders;  // riding on this body
};

struct ColliderState {
    Collider2D* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's, for the whole life of the component
    // What the last full look saw, so that a step can tell "nothing changed" without rebuilding the
    // signature: the object's hierarchy stamp and scale, the world's body epoch, the collider's fields,
    // and whether that look ended settled (pieces match; a value that is not a number never settles).
    bool settled = false;
    bool onBodyObject = false;  // rides on a rigid body of its own object
    float seenScale[2] = {0.0f, 0.0f};
    float seenMaterial[3] = {0.0f, 0.0f, 0.0f};
    bool seenTrigger = false;
    std::string seenLayer;
    uint64_t seenStamp = 0;
    uint64_t seenBodyEpoch = 0;
    Shape2D seenShape;

    ObjectHandle handle;
    size_t index = 0;               // in WorldState::colliders
    BodyState* attached = nullptr;  // the rigid body it rides on, or nullptr
    b2Body* ownBody = nullptr;      // its static body when it has no rigid body
    std::vector<b2Fixture*> fixtures;
    std::vector<float> signature;   // shape, scale and material the fixtures were built from
    bool built = false;
    float density = 0.0f;
    Vector3 lastPosition;           // own body: the object's pose as last seen
    Quaternion lastRotation;
};

/// A trigger without a rigid body rides on a dynamic body of its own (only code moves it: no gravity, no
/// sleep, and sensors take no contact forces), since the library never pairs a static body with a static
/// or kinematic one.
inline b2BodyType OwnBodyType(const Collider2D& c) { return c.isTrigger ? b2_dynamicBody : b2_staticBody; }

inline b2Body* BodyOf(const ColliderState& s) { return s.attached ? s.attached->body : s.ownBody; }
inline ColliderState* StateOf(b2Fixture* f) { return reinterpret_cast<ColliderState*>(f->GetUserData().pointer); }

struct WorldState {
    explicit WorldState(Scene& s);

    Scene& scene;
    uint64_t id;  // matched against the components' worldId_: ids are never reused
    b2World world;
    CollisionLayers layers;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    // Grows whenever a rigid body joins or leaves, the only events (besides re-parenting, which the
    // transform stamps show) that can change which body a collider rides on.
    uint64_t bodyEpoch = 1;
    std::vector<Ref<Rigidbody2D>> typeChanges;  // asked for while the world was stepping
    std::vector<Ref<Collider2D>> toggles;

    BodyState* StateOf(const Rigidbody2D& rb) const { return rb.worldId_ == id ? rb.state_ : nullptr; }
    ColliderState* StateOf(const Collider2D& c) const { return c.worldId_ == id ? c.state_ : nullptr; }
    void Bind(Rigidbody2D& rb, BodyState* s) const {
        rb.worldId_ = s ? id : 0;
        rb.state_ = s;
    }
    void Bind(Collider2D& c, ColliderState* s) const {
        c.worldId_ = s ? id : 0;
        c.state_ = s;
    }

    // Pairs whose proxies were touched get their contacts now instead of at the end of the next step, so
    // that a contact rebuilt between steps (a type switch, a re-enabled collider) touches again within
    // the very next step and its end and new beginning fall into one batch of notifications.
    void FindNewContacts() {
        if (!world.IsLocked()) {
            const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        }
    }
};

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

} // namespace platform::internal
