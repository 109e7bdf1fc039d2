#include "platform/physics/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/ConvexPieces.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kMinDensity = 1e-4f;
constexpr float kMinRadius = 0.0025f;
constexpr float kWakeMargin = 0.1f;

uint64_t NextWorldId() {
    static uint64_t next = 0;
    return ++next;
}

uint64_t KeyOf(ObjectHandle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
ObjectHandle HandleOf(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}

struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};
PairKey MakePair(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// Poses and shapes beyond these bounds are not handed to the physics library: its bounding-box
// arithmetic overflows there, which it treats as fatal.
constexpr float kMaxPosition = 1e7f;
constexpr float kMaxExtent = 1e6f;

bool UsablePosition(const Vector3& v) {
    return std::fabs(v.x) <= kMaxPosition && std::fabs(v.y) <= kMaxPosition && std::isfinite(v.z);
}
bool Usable(const b2Vec2& v) { return std::fabs(v.x) <= kMaxExtent && std::fabs(v.y) <= kMaxExtent; }
float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Collider space to body space: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    b2Vec2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float MaxAxisScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
    bool IsFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
               std::isfinite(ty);
    }
};

float AngleOf(const Quaternion& q) { return q.EulerAngles().z * kDegToRad; }

bool NearlyEqual(const std::vector<float>& x, const std::vector<float>& y) {
    if (x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        const float tolerance = 1e-5f * std::max({1.0f, std::fabs(x[i]), std::fabs(y[i])});
        if (!(std::fabs(x[i] - y[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

struct ColliderState;

struct BodyState {
    Rigidbody2D* rigidbody = nullptr;
    size_t index = 0;
    b2Body* body = nullptr;
    std::vector<ColliderState*> colliders;  // riding on this body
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
};

struct ColliderState {
    Collider2D* collider = nullptr;
    ObjectHandle handle;
    size_t index = 0;
    BodyState* attached = nullptr;  // the rigid body it rides on, or nullptr
    b2Body* ownBody = nullptr;      // its static body when it has no rigid body
    std::vector<b2Fixture*> fixtures;
    std::vector<float> signature;   // shape, scale and material the fixtures were built from
    bool built = false;
    float density = 0.0f;
    Vector3 lastPosition;           // own body: the object's pose as last seen
    Quaternion lastRotation;
};

struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(true);
        }
        return true;
    }
};

} // namespace

struct Physics2DWorld::Impl final : public b2ContactFilter, public b2ContactListener {
    explicit Impl(Scene& s) : scene(s), id(NextWorldId()), world(b2Vec2(0.0f, -9.81f)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    // A collider pair whose touch changed since the last notifications went out.
    struct Pending {
        PairKey pair;
        uint64_t first = 0;
        uint64_t second = 0;
        bool before = false;   // touching when the first change of this batch came
        bool after = false;    // touching now
        bool sawBegin = false; // a touch began in this batch
        Vector2 point;
        Vector2 relativeVelocity;  // second's velocity minus first's
    };

    Scene& scene;
    uint64_t id;
    b2World world;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::set<PairKey> ignored;
    std::map<PairKey, int32_t> touching;  // contacts per touching pair
    std::vector<Pending> batch;
    std::map<PairKey, size_t> batchIndex;
    std::vector<Ref<Rigidbody2D>> typeChanges;  // asked for while the world was stepping
    std::vector<Ref<Collider2D>> toggles;
    bool adopted = false;
    Shape2D shape;                 // scratch
    std::vector<float> signature;  // scratch

    BodyState* StateOf(const Rigidbody2D& rb) const {
        return rb.worldId_ == id ? static_cast<BodyState*>(rb.state_) : nullptr;
    }
    ColliderState* StateOf(const Collider2D& c) const {
        return c.worldId_ == id ? static_cast<ColliderState*>(c.state_) : nullptr;
    }
    static ColliderState* StateOf(b2Fixture* f) {
        return reinterpret_cast<ColliderState*>(f->GetUserData().pointer);
    }
    static b2Body* BodyOf(const ColliderState& s) { return s.attached ? s.attached->body : s.ownBody; }

    // --- registration -------------------------------------------------------------------------------

    void AddCollider(Collider2D& c) {
        if (StateOf(c)) {
            return;
        }
        auto s = std::make_unique<ColliderState>();
        s->collider = &c;
        s->handle = c.GetHandle();
        s->index = colliders.size();
        c.worldId_ = id;
        c.state_ = s.get();
        colliders.push_back(std::move(s));
    }

    void RemoveCollider(Collider2D& c) {
        ColliderState* s = StateOf(c);
        if (!s) {
            return;
        }
        DestroyPieces(*s, true);
        Detach(*s);
        if (s->ownBody) {
            world.DestroyBody(s->ownBody);
            s->ownBody = nullptr;
        }
        const uint64_t key = KeyOf(s->handle);
        for (auto it = ignored.begin(); it != ignored.end();) {
            it = (it->a == key || it->b == key) ? ignored.erase(it) : std::next(it);
        }
        c.worldId_ = 0;
        c.state_ = nullptr;
        SwapRemove(colliders, s->index);
    }

    void AddBody(Rigidbody2D& rb) {
        if (StateOf(rb)) {
            return;
        }
        auto s = std::make_unique<BodyState>();
        s->rigidbody = &rb;
        s->index = bodies.size();
        rb.worldId_ = id;
        rb.state_ = s.get();
        bodies.push_back(std::move(s));
    }

    void RemoveBody(Rigidbody2D& rb) {
        BodyState* s = StateOf(rb);
        if (!s) {
            return;
        }
        // Its colliders lose their pieces now and find a new body (or a static one) in the next step.
        for (ColliderState* c : s->colliders) {
            DestroyPieces(*c, false);
            c->attached = nullptr;
        }
        s->colliders.clear();
        if (s->body) {
            world.DestroyBody(s->body);
        }
        rb.worldId_ = 0;
        rb.state_ = nullptr;
        SwapRemove(bodies, s->index);
    }

    // Components of this scene that this world does not know yet (objects that came over from another scene).
    void AdoptStrays() {
        for (Rigidbody2D* rb : scene.FindAll<Rigidbody2D>()) {
            AddBody(*rb);
        }
        auto adopt = [this](const auto& list) {
            for (Collider2D* c : list) {
                AddCollider(*c);
            }
        };
        adopt(scene.FindAll<BoxCollider2D>());
        adopt(scene.FindAll<CircleCollider2D>());
        adopt(scene.FindAll<EdgeCollider2D>());
        adopt(scene.FindAll<PolygonCollider2D>());
    }

    // --- bodies ---------------------------------------------------------------------------------------

    void ApplyMass(BodyState& b) {
        if (!b.body || b.body->GetType() != b2_dynamicBody) {
            return;
        }
        // Summed in double and handed over whole: the library's own sum can come out with a non-positive
        // rotational inertia for small pieces far from the body's origin, which it treats as fatal.
        double mass = 0, cx = 0, cy = 0, inertia = 0;
        for (const ColliderState* c : b.colliders) {
            if (c->density <= 0.0f) {
                continue;
            }
            for (const b2Fixture* f : c->fixtures) {
                b2MassData md;
                f->GetShape()->ComputeMass(&md, c->density);
                mass += md.mass;
                cx += static_cast<double>(md.mass) * md.center.x;
                cy += static_cast<double>(md.mass) * md.center.y;
                inertia += md.I;
            }
        }
        b2MassData out;
        out.mass = 0.0f;
        out.center.SetZero();
        out.I = 0.0f;
        if (mass > 0.0 && std::isfinite(mass) && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(inertia)) {
            const double ccx = cx / mass;
            const double ccy = cy / mass;
            out.mass = static_cast<float>(mass);
            out.center.Set(static_cast<float>(ccx), static_cast<float>(ccy));
            const double central = inertia - mass * (ccx * ccx + ccy * ccy);
            if (central > 0.0 && !b.body->IsFixedRotation()) {
                const float dot = out.center.x * out.center.x + out.center.y * out.center.y;
                float I = static_cast<float>(central) + out.mass * dot;
                for (int i = 0; i < 8 && !(I - out.mass * dot > 0.0f); ++i) {
                    I = std::nextafter(I, INFINITY);
                }
                out.I = I - out.mass * dot > 0.0f ? I : 0.0f;
            }
        }
        b.body->SetMassData(&out);
    }

    // Pairs whose proxies were touched get their contacts now instead of at the end of the next step, so
    // that a contact rebuilt between steps (a type switch, a re-enabled collider) touches again within
    // the very next step and its end and new beginning fall into one batch of notifications.
    void FindNewContacts() {
        if (!world.IsLocked()) {
            const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        }
    }

    void ApplyType(BodyState& b) {
        Rigidbody2D& rb = *b.rigidbody;
        if (rb.isKinematic_) {
            b.body->SetType(b2_kinematicBody);
            b.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            b.body->SetAngularVelocity(0.0f);
        } else {
            b.body->SetType(b2_dynamicBody);
            ApplyMass(b);
        }
        b.body->SetAwake(true);
        FindNewContacts();
    }

    void ApplySettings(BodyState& b) {
        const Rigidbody2D& rb = *b.rigidbody;
        const float gravityScale = FiniteOr(rb.gravityScale, 1.0f);
        if (gravityScale != b.gravityScale) {
            b.body->SetGravityScale(gravityScale);
            b.body->SetAwake(true);
            b.gravityScale = gravityScale;
        }
        const float linearDrag = std::max(0.0f, FiniteOr(rb.linearDrag, 0.0f));
        if (linearDrag != b.linearDrag) {
            b.body->SetLinearDamping(linearDrag);
            b.linearDrag = linearDrag;
        }
        const float angularDrag = std::max(0.0f, FiniteOr(rb.angularDrag, 0.0f));
        if (angularDrag != b.angularDrag) {
            b.body->SetAngularDamping(angularDrag);
            b.angularDrag = angularDrag;
        }
        if (rb.freezeRotation != b.freezeRotation) {
            b.body->SetFixedRotation(rb.freezeRotation);
            b.freezeRotation = rb.freezeRotation;
            ApplyMass(b);
        }
    }

    void CreateBody(BodyState& b) {
        Rigidbody2D& rb = *b.rigidbody;
        const Transform& t = rb.GetTransform();
        const Vector3 p = t.GetPosition();
        const Quaternion q = t.GetRotation();
        b2BodyDef def;
        def.type = rb.isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
        if (UsablePosition(p)) {
            def.position.Set(p.x, p.y);
        }
        def.angle = FiniteOr(AngleOf(q), 0.0f);
        def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
        def.angularVelocity = rb.angularVelocity_ * kDegToRad;
        b.body = world.CreateBody(&def);
        b.lastPosition = p;
        b.lastRotation = q;
        b.lastBodyPosition = b.body->GetPosition();
        b.lastBodyAngle = b.body->GetAngle();
        ApplyMass(b);
    }

    void SyncBodyIn(BodyState& b) {
        if (!b.body) {
            CreateBody(b);
        }
        Rigidbody2D& rb = *b.rigidbody;
        SceneObject& o = rb.GetSceneObject();
        const bool active = o.IsActiveInHierarchy();
        if (active != b.body->IsEnabled()) {
            b.body->SetEnabled(active);
        }
        if ((b.body->GetType() == b2_kinematicBody) != rb.isKinematic_) {
            ApplyType(b);
        }
        ApplySettings(b);
        const Transform& t = o.GetTransform();
        const Vector3 p = t.GetPosition();
        const Quaternion q = t.GetRotation();
        if (p == b.lastPosition && q == b.lastRotation) {
            return;
        }
        // Code moved the object: the body follows (keeping its own angle when only the position changed).
        const float angle = q == b.lastRotation ? b.body->GetAngle() : AngleOf(q);
        if (UsablePosition(p) && std::isfinite(angle)) {
            b.body->SetTransform(b2Vec2(p.x, p.y), angle);
            b.body->SetAwake(true);
        }
        b.lastPosition = p;
        b.lastRotation = q;
        b.lastBodyPosition = b.body->GetPosition();
        b.lastBodyAngle = b.body->GetAngle();
    }

    void SyncBodiesOut() {
        for (const auto& bp : bodies) {
            BodyState& b = *bp;
            if (!b.body || !b.body->IsEnabled() || b.body->GetType() == b2_staticBody) {
                continue;
            }
            const b2Vec2 p = b.body->GetPosition();
            const float angle = b.body->GetAngle();
            if (p.x == b.lastBodyPosition.x && p.y == b.lastBodyPosition.y && angle == b.lastBodyAngle) {
                continue;
            }
            Transform& t = b.rigidbody->GetTransform();
            const Vector3 current = t.GetPosition();
            t.SetPosition({p.x, p.y, current.z});
            if (angle != b.lastBodyAngle) {
                const Quaternion q = t.GetRotation();
                if (q.x == 0.0f && q.y == 0.0f) {
                    // Turned about z only (the usual 2D case): no trip through Euler angles.
                    t.SetRotation({0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)});
                } else {
                    const Vector3 e = q.EulerAngles();
                    t.SetRotation(Quaternion::Euler(e.x, e.y, angle * kRadToDeg));
                }
            }
            b.lastPosition = t.GetPosition();
            b.lastRotation = t.GetRotation();
            b.lastBodyPosition = p;
            b.lastBodyAngle = angle;
        }
    }

    // --- colliders ------------------------------------------------------------------------------------

    void Detach(ColliderState& s) {
        if (!s.attached) {
            return;
        }
        auto& list = s.attached->colliders;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        s.attached = nullptr;
    }

    void DestroyPieces(ColliderState& s, bool updateMass) {
        if (b2Body* body = BodyOf(s)) {
            for (b2Fixture* f : s.fixtures) {
                body->DestroyFixture(f);
            }
        }
        s.fixtures.clear();
        s.built = false;
        if (updateMass && s.attached) {
            ApplyMass(*s.attached);
        }
    }

    BodyState* FindBodyFor(const Collider2D& c) const {
        for (const SceneObject* o = &c.GetSceneObject(); o; o = o->GetParent()) {
            if (const Rigidbody2D* rb = o->GetComponent<Rigidbody2D>()) {
                return StateOf(*rb);
            }
        }
        return nullptr;
    }

    static Affine2 ScaleOf(const SceneObject& o) {
        const Vector3 s = o.GetTransform().GetLossyScale();
        Affine2 m;
        m.a = s.x;
        m.d = s.y;
        return m;
    }

    // The collider object's space seen from a body on an ancestor.
    static Affine2 RelativeTo(const b2Body& body, const SceneObject& o) {
        const Matrix4x4 w = o.GetTransform().GetLocalToWorldMatrix();
        const b2Transform& xf = body.GetTransform();
        const b2Vec2 col0 = b2MulT(xf.q, b2Vec2(w[0], w[1]));
        const b2Vec2 col1 = b2MulT(xf.q, b2Vec2(w[4], w[5]));
        const b2Vec2 origin = b2MulT(xf, b2Vec2(w[12], w[13]));
        return {col0.x, col0.y, col1.x, col1.y, origin.x, origin.y};
    }

    void SyncCollider(ColliderState& s) {
        Collider2D& c = *s.collider;
        const SceneObject& o = c.GetSceneObject();
        // A rigid body on the collider's own object is always the nearest one: no need to look again.
        BodyState* target = s.attached && &s.attached->rigidbody->GetSceneObject() == &o ? s.attached : FindBodyFor(c);
        if (target && !target->body) {
            CreateBody(*target);
        }
        if (target != s.attached || (!target && !s.ownBody)) {
            DestroyPieces(s, true);
            Detach(s);
            if (target) {
                if (s.ownBody) {
                    world.DestroyBody(s.ownBody);
                    s.ownBody = nullptr;
                }
                s.attached = target;
                target->colliders.push_back(&s);
            } else {
                const Vector3 p = o.GetTransform().GetPosition();
                const Quaternion q = o.GetTransform().GetRotation();
                b2BodyDef def;
                def.type = b2_staticBody;
                if (UsablePosition(p)) {
                    def.position.Set(p.x, p.y);
                }
                def.angle = FiniteOr(AngleOf(q), 0.0f);
                s.ownBody = world.CreateBody(&def);
                s.lastPosition = p;
                s.lastRotation = q;
            }
        }
        Affine2 m;
        if (s.attached) {
            m = &s.attached->rigidbody->GetSceneObject() == &o ? ScaleOf(o) : RelativeTo(*s.attached->body, o);
        } else {
            const Vector3 p = o.GetTransform().GetPosition();
            const Quaternion q = o.GetTransform().GetRotation();
            if (!(p == s.lastPosition) || !(q == s.lastRotation)) {
                const float angle = q == s.lastRotation ? s.ownBody->GetAngle() : AngleOf(q);
                if (UsablePosition(p) && std::isfinite(angle)) {
                    s.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
                }
                s.lastPosition = p;
                s.lastRotation = q;
            }
            m = ScaleOf(o);
        }

        c.GetShape(shape);
        signature.clear();
        signature.push_back(static_cast<float>(shape.kind));
        for (Vector2 p : shape.points) {
            signature.push_back(p.x);
            signature.push_back(p.y);
        }
        signature.insert(signature.end(), {shape.center.x, shape.center.y, shape.radius, m.a, m.b, m.c, m.d, m.tx,
                                           m.ty, c.density, c.friction, c.bounciness});
        if (s.built && NearlyEqual(signature, s.signature)) {
            return;
        }
        DestroyPieces(s, false);
        BuildPieces(s, m);
        s.signature.swap(signature);
        s.built = true;
        if (s.attached) {
            ApplyMass(*s.attached);
        }
    }

    void BuildPieces(ColliderState& s, const Affine2& m) {
        b2Body* body = BodyOf(s);
        const Collider2D& c = *s.collider;
        s.density = std::isfinite(c.density) && c.density >= kMinDensity ? c.density : 0.0f;
        if (!body || !m.IsFinite()) {
            return;
        }
        b2FixtureDef def;
        def.density = 0.0f;  // mass is summed by ApplyMass
        def.friction = std::max(0.0f, FiniteOr(c.friction, 0.4f));
        def.restitution = std::max(0.0f, FiniteOr(c.bounciness, 0.0f));
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        auto add = [&](const b2Shape& piece) {
            def.shape = &piece;
            s.fixtures.push_back(body->CreateFixture(&def));
        };
        switch (shape.kind) {
        case Shape2D::Kind::Circle: {
            const b2Vec2 center = m.Apply(shape.center);
            const float radius = shape.radius * m.MaxAxisScale();
            if (radius >= kMinRadius && radius <= kMaxExtent && Usable(center)) {
                b2CircleShape circle;
                circle.m_p = center;
                circle.m_radius = radius;
                add(circle);
            }
            break;
        }
        case Shape2D::Kind::Polygon: {
            std::vector<Vector2> points;
            points.reserve(shape.points.size());
            for (Vector2 p : shape.points) {
                const b2Vec2 v = m.Apply(p);
                if (!Usable(v)) {
                    return;
                }
                points.push_back({v.x, v.y});
            }
            for (const auto& piece : internal::SplitIntoConvexPieces(points, b2_maxPolygonVertices)) {
                b2Vec2 v[b2_maxPolygonVertices];
                const int32 n = static_cast<int32>(piece.size());
                for (int32 i = 0; i < n; ++i) {
                    v[i].Set(piece[static_cast<size_t>(i)].x, piece[static_cast<size_t>(i)].y);
                }
                b2PolygonShape polygon;
                polygon.Set(v, n);
                add(polygon);
            }
            break;
        }
        case Shape2D::Kind::Polyline: {
            for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
                const b2Vec2 a = m.Apply(shape.points[i]);
                const b2Vec2 b = m.Apply(shape.points[i + 1]);
                if (Usable(a) && Usable(b) && b2Distance(a, b) >= internal::kWeldDistance) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(a, b);
                    add(edge);
                }
            }
            break;
        }
        }
    }

    void WakeAround(const ColliderState& s) {
        b2Body* body = BodyOf(s);
        if (!body) {
            return;
        }
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(true);
        }
        b2AABB box;
        bool any = false;
        for (const b2Fixture* f : s.fixtures) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB piece;
                f->GetShape()->ComputeAABB(&piece, body->GetTransform(), i);
                if (any) {
                    box.Combine(piece);
                } else {
                    box = piece;
                    any = true;
                }
            }
        }
        if (!any) {
            return;
        }
        const b2Vec2 margin(kWakeMargin, kWakeMargin);
        box.lowerBound -= margin;
        box.upperBound += margin;
        Waker waker;
        world.QueryAABB(&waker, box);
    }

    // Contacts of a collider are looked at again in the next step: existing ones that the filter now
    // rejects end, new ones are found.
    void Refilter(ColliderState& s) {
        for (b2Fixture* f : s.fixtures) {
            f->Refilter();
        }
        WakeAround(s);
        FindNewContacts();
    }

    void Toggled(Collider2D& c) {
        ColliderState* s = StateOf(c);
        if (!s || s->fixtures.empty()) {
            return;
        }
        if (world.IsLocked()) {
            toggles.emplace_back(&c);
            return;
        }
        Refilter(*s);
    }

    void ApplyDeferred() {
        auto changes = std::move(typeChanges);
        typeChanges.clear();
        for (const auto& ref : changes) {
            if (Rigidbody2D* rb = ref.Get()) {
                if (BodyState* b = StateOf(*rb); b && b->body && (b->body->GetType() == b2_kinematicBody) != rb->isKinematic_) {
                    ApplyType(*b);
                }
            }
        }
        auto pending = std::move(toggles);
        toggles.clear();
        for (const auto& ref : pending) {
            if (Collider2D* c = ref.Get()) {
                if (ColliderState* s = StateOf(*c)) {
                    Refilter(*s);
                }
            }
        }
    }

    // --- contacts -------------------------------------------------------------------------------------

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const ColliderState* a = StateOf(fa);
        const ColliderState* b = StateOf(fb);
        if (a && b) {
            if (!a->collider->IsActiveAndEnabled() || !b->collider->IsActiveAndEnabled()) {
                return false;
            }
            if (!ignored.empty() && ignored.count(MakePair(KeyOf(a->handle), KeyOf(b->handle)))) {
                return false;
            }
        }
        return b2ContactFilter::ShouldCollide(fa, fb);
    }

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    void Record(b2Contact* contact, bool begin) {
        const ColliderState* a = StateOf(contact->GetFixtureA());
        const ColliderState* b = StateOf(contact->GetFixtureB());
        if (!a || !b) {
            return;
        }
        const uint64_t ka = KeyOf(a->handle);
        const uint64_t kb = KeyOf(b->handle);
        const PairKey pair = MakePair(ka, kb);
        int32_t count = 0;
        if (auto it = touching.find(pair); it != touching.end()) {
            count = it->second;
        }
        const bool before = count > 0;
        count = std::max(0, count + (begin ? 1 : -1));
        if (count > 0) {
            touching[pair] = count;
        } else {
            touching.erase(pair);
        }
        auto [it, inserted] = batchIndex.emplace(pair, batch.size());
        if (inserted) {
            Pending p;
            p.pair = pair;
            p.first = ka;
            p.second = kb;
            p.before = before;
            batch.push_back(p);
        }
        Pending& p = batch[it->second];
        p.after = count > 0;
        if (begin && !before && !p.sawBegin) {
            p.sawBegin = true;
            p.first = ka;
            p.second = kb;
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            b2Body* ba = contact->GetFixtureA()->GetBody();
            b2Body* bb = contact->GetFixtureB()->GetBody();
            const b2Vec2 point = contact->GetManifold()->pointCount > 0
                                     ? wm.points[0]
                                     : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
            const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point);
            p.point = {point.x, point.y};
            p.relativeVelocity = {rel.x, rel.y};
        }
    }

    void Flush() {
        if (batch.empty()) {
            return;
        }
        std::vector<Pending> events;
        events.swap(batch);
        batchIndex.clear();
        for (const Pending& e : events) {
            // A contact that was only rebuilt (a kinematic switch, a new shape) is no news.
            const bool brief = !e.before && !e.after && e.sawBegin;
            if ((!e.before && e.after) || brief) {
                Deliver(e, true);
            }
            if ((e.before && !e.after) || brief) {
                Deliver(e, false);
            }
        }
    }

    void Deliver(const Pending& e, bool enter) {
        auto* a = dynamic_cast<Collider2D*>(Object::Resolve(HandleOf(e.first)));
        auto* b = dynamic_cast<Collider2D*>(Object::Resolve(HandleOf(e.second)));
        if (a) {
            Notify(*a, b, e.point, e.relativeVelocity, enter);
        }
        if (b) {
            Notify(*b, a, e.point, -e.relativeVelocity, enter);
        }
    }

    void Notify(Collider2D& self, Collider2D* other, Vector2 point, Vector2 relativeVelocity, bool enter) {
        if (self.IsDestroyed()) {
            return;
        }
        if (other && other->IsDestroyed()) {
            other = nullptr;
        }
        Collision2D info;
        info.collider = &self;
        info.otherCollider = other;
        info.rigidbody = self.GetAttachedRigidbody();
        info.otherRigidbody = other ? other->GetAttachedRigidbody() : nullptr;
        info.otherObject = other ? &other->GetSceneObject() : nullptr;
        if (enter) {
            info.point = point;
            info.relativeVelocity = relativeVelocity;
        }
        std::vector<SceneObject*> receivers{&self.GetSceneObject()};
        if (info.rigidbody && &info.rigidbody->GetSceneObject() != receivers[0]) {
            receivers.push_back(&info.rigidbody->GetSceneObject());
        }
        for (SceneObject* o : receivers) {
            for (Behaviour* behaviour : o->GetComponents<Behaviour>()) {
                if (behaviour->IsDestroyed() || !behaviour->IsActiveAndEnabled()) {
                    continue;
                }
                if (enter) {
                    behaviour->OnCollisionEnter2D(info);
                } else {
                    behaviour->OnCollisionExit2D(info);
                }
            }
        }
    }

    // --- the step -------------------------------------------------------------------------------------

    void Step(float dt) {
        // Objects that survive a scene load arrive before the new scene's first step, and only then.
        if (!adopted) {
            AdoptStrays();
            adopted = true;
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            SyncBodyIn(*bodies[i]);
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            SyncCollider(*colliders[i]);
        }
        world.Step(dt, kVelocityIterations, kPositionIterations);
        ApplyDeferred();
        SyncBodiesOut();
        Flush();
    }
};

Physics2DWorld::Physics2DWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

Physics2DWorld::~Physics2DWorld() = default;

Vector2 Physics2DWorld::GetGravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::SetGravity(const Vector2& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        return;
    }
    impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
    for (const auto& b : impl_->bodies) {
        if (b->body) {
            b->body->SetAwake(true);
        }
    }
}

void Physics2DWorld::FixedStep(float dt) {
    if (dt > 0.0f && std::isfinite(dt)) {
        impl_->Step(dt);
    }
}

void Physics2DWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    const PairKey pair = MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle()));
    const bool changed = ignore ? impl_->ignored.insert(pair).second : impl_->ignored.erase(pair) > 0;
    if (!changed) {
        return;
    }
    impl_->Toggled(a);
    impl_->Toggled(b);
}

bool Physics2DWorld::IsIgnoringCollision(const Collider2D& a, const Collider2D& b) const {
    return impl_->ignored.count(MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle()))) > 0;
}

bool Physics2DWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return impl_->touching.count(MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle()))) > 0;
}

int32_t Physics2DWorld::GetBodyCount() const { return impl_->world.GetBodyCount(); }

int32_t Physics2DWorld::GetPieceCount(const Collider2D& collider) const {
    const ColliderState* s = impl_->StateOf(collider);
    return s ? static_cast<int32_t>(s->fixtures.size()) : 0;
}

void Physics2DWorld::AddCollider(Collider2D& collider) { impl_->AddCollider(collider); }
void Physics2DWorld::RemoveCollider(Collider2D& collider) { impl_->RemoveCollider(collider); }
void Physics2DWorld::ColliderToggled(Collider2D& collider) { impl_->Toggled(collider); }
void Physics2DWorld::AddBody(Rigidbody2D& body) { impl_->AddBody(body); }
void Physics2DWorld::RemoveBody(Rigidbody2D& body) { impl_->RemoveBody(body); }

void Physics2DWorld::BodyTypeChanged(Rigidbody2D& body) {
    BodyState* b = impl_->StateOf(body);
    if (!b || !b->body) {
        return;  // the body is created with the right type
    }
    if (impl_->world.IsLocked()) {
        impl_->typeChanges.emplace_back(&body);
        return;
    }
    impl_->ApplyType(*b);
}

Vector2 Physics2DWorld::GetBodyVelocity(const Rigidbody2D& body) const {
    const BodyState* b = impl_->StateOf(body);
    if (!b || !b->body) {
        return body.velocity_;
    }
    const b2Vec2 v = b->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Physics2DWorld::SetBodyVelocity(Rigidbody2D& body, const Vector2& velocity) {
    if (BodyState* b = impl_->StateOf(body); b && b->body) {
        b->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

float Physics2DWorld::GetBodyAngularVelocity(const Rigidbody2D& body) const {
    const BodyState* b = impl_->StateOf(body);
    return b && b->body ? b->body->GetAngularVelocity() * kRadToDeg : body.angularVelocity_;
}

void Physics2DWorld::SetBodyAngularVelocity(Rigidbody2D& body, float degreesPerSecond) {
    if (BodyState* b = impl_->StateOf(body); b && b->body) {
        b->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

bool Physics2DWorld::IsBodyAwake(const Rigidbody2D& body) const {
    const BodyState* b = impl_->StateOf(body);
    return b && b->body && b->body->IsEnabled() && b->body->IsAwake();
}

} // namespace platform
