/*
 * Builds the Box2D fixtures of the colliders and keeps them up to date. Sync finds the body a
 * collider rides on, or gives it one of its own, maps the shape into that body's space and
 * rebuilds the fixtures when their signature has changed; Unchanged lets a settled collider skip
 * this. Toggled and LayersChanged only renew the filtering and wake the surroundings, with toggles
 * made in a locked world left to ApplyDeferred. The members shape_ and signature_ are scratch
 * space that Sync fills before BuildPieces reads the shape.
 */
#include "platform/physics/ColliderSync.h"

#include <algorithm>

#include "platform/physics/ContactEvents.h"
#include "platform/physics/ConvexPieces.h"
#include "platform/scene/SceneObject.h"

namespace platform::internal {

namespace {

// A density below this, or a non-finite one, is stored as 0, and ApplyMass then passes over the
// collider.
constexpr float kMinDensity = 1e-4f;
// A circle whose scaled radius is below this gets no fixture.
constexpr float kMinRadius = 0.0025f;
// Widens the box that WakeAround searches, so that bodies resting a small gap away are found too.
constexpr float kWakeMargin = 0.1f;

bool NearlyEqual(const std::vector<float>& x, const std::vector<float>& y) {
    if (x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        // Relative above 1 and absolute below: the tolerance is 0.001 for values near 100 and
        // 0.00001 for values near 0.5.
        const float tolerance = 1e-5f * std::max({1.0f, std::fabs(x[i]), std::fabs(y[i])});
        // Written as a negated test so that a NaN or infinite entry counts as different, even from
        // itself; Sync makes use of this.
        if (!(std::fabs(x[i] - y[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

// Exact, unlike NearlyEqual: a tiny difference here only leads to a full Sync, where the tolerance
// decides about rebuilding.
bool SameShape(const Shape2D& x, const Shape2D& y) {
    return x.kind == y.kind && x.center == y.center && x.radius == y.radius && x.points == y.points;
}

// The filter of a piece on the named layer (an unknown name counts as "default").
b2Filter LayerFilter(const CollisionLayers& layers, const std::string& name) {
    const int32_t layer = std::max(0, layers.Find(name));
    b2Filter filter;
    filter.categoryBits = layers.GetCategoryBits(layer);
    filter.maskBits = layers.GetMaskBits(layer);
    return filter;
}

struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(true);
        }
        // Returning true keeps the query going; false would end it at the first fixture found.
        return true;
    }
};

} // namespace

// Collider space to body space: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    b2Vec2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The length of the longer mapped axis. A Box2D circle cannot become an ellipse, so a radius
    // of 0.5 under scale (2, 3) becomes 0.5 * 3 = 1.5.
    float MaxAxisScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
    bool IsFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
               std::isfinite(ty);
    }
};

namespace {

// Scale is all that is left to apply when the body sits on the collider's object itself, since the
// body already carries position and angle.
Affine2 ScaleOf(const SceneObject& o) {
    const Vector3 s = o.GetTransform().GetLossyScale();
    Affine2 m;
    m.a = s.x;
    m.d = s.y;
    return m;
}

// The collider object's space seen from a body on an ancestor.
Affine2 RelativeTo(const b2Body& body, const SceneObject& o) {
    // The matrix is stored by columns: entries 0 and 4 start the x and y axes, entry 12 the
    // origin. The axes are only turned back by the body's rotation, while the origin is also
    // shifted by its position. With an unturned body at (5, 0) and an unscaled object at (7, 1),
    // tx is 2 and ty is 1.
    const Matrix4x4 w = o.GetTransform().GetLocalToWorldMatrix();
    const b2Transform& xf = body.GetTransform();
    const b2Vec2 col0 = b2MulT(xf.q, b2Vec2(w[0], w[1]));
    const b2Vec2 col1 = b2MulT(xf.q, b2Vec2(w[4], w[5]));
    const b2Vec2 origin = b2MulT(xf, b2Vec2(w[12], w[13]));
    return {col0.x, col0.y, col1.x, col1.y, origin.x, origin.y};
}

} // namespace

// Only registers the collider, and does nothing if it is already known; its body and fixtures are
// made by the first Sync.
void ColliderSync::Add(Collider2D& c) {
    if (s_.StateOf(c)) {
        return;
    }
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->object = &c.GetSceneObject();
    s->handle = c.GetHandle();
    s->index = s_.colliders.size();
    s_.Bind(c, s.get());
    s_.colliders.push_back(std::move(s));
}

void ColliderSync::Remove(ColliderState& s) {
    // The pieces go first, while the link to the body still exists: DestroyPieces needs it to find
    // the body and to renew that body's mass.
    DestroyPieces(s, true);
    Detach(s);
    if (s.ownBody) {
        s_.world.DestroyBody(s.ownBody);
        s.ownBody = nullptr;
    }
    contacts_.Forget(KeyOf(s.handle));
    s_.Bind(*s.collider, nullptr);
    SwapRemove(s_.colliders, s.index);
}

// Cuts all colliders loose from a body. The list is cleared at the end instead of calling Detach,
// which would erase from the list being walked, and the mass is not renewed for each collider.
void ColliderSync::LetGo(BodyState& b) {
    for (ColliderState* c : b.colliders) {
        DestroyPieces(*c, false);
        c->attached = nullptr;
    }
    b.colliders.clear();
}

void ColliderSync::Detach(ColliderState& s) {
    if (!s.attached) {
        return;
    }
    auto& list = s.attached->colliders;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    s.attached = nullptr;
}

void ColliderSync::DestroyPieces(ColliderState& s, bool updateMass) {
    if (b2Body* body = BodyOf(s)) {
        for (b2Fixture* f : s.fixtures) {
            body->DestroyFixture(f);
        }
    }
    // Must be emptied before ApplyMass runs, which walks these lists and would otherwise read
    // destroyed fixtures.
    s.fixtures.clear();
    s.built = false;
    s.settled = false;
    s.onBodyObject = false;
    if (updateMass && s.attached) {
        bodies_.ApplyMass(*s.attached);
    }
}

BodyState* ColliderSync::FindBodyFor(const Collider2D& c) const {
    for (const SceneObject* o = &c.GetSceneObject(); o; o = o->GetParent()) {
        if (const Rigidbody2D* rb = o->GetComponent<Rigidbody2D>()) {
            // The search ends at the nearest component even when it has no state in this world;
            // the collider is then treated as having no rigid body.
            return s_.StateOf(*rb);
        }
    }
    return nullptr;
}

// Whether nothing the pieces are made of changed since the last full look, which found them matching:
// the same fields, and the same place: for a collider on its body's own object, the same scale (the
// body carries it wherever it goes); for one with a static body of its own, no write to the object or
// its ancestors and no rigid body joining or leaving the world. Colliders on a body of an ancestor always
// take the full look (their place on the body is worked out through its moving pose).
bool ColliderSync::Unchanged(ColliderState& s, const Collider2D& c) {
    if (!s.settled) {
        return false;
    }
    const Transform& t = s.object->GetTransform();
    if (s.onBodyObject) {
        const Vector3 scale = t.GetLossyScale();
        // Negated equality, so that a NaN scale counts as changed.
        if (!(scale.x == s.seenScale[0] && scale.y == s.seenScale[1])) {
            return false;
        }
    } else if (s.attached || t.GetHierarchyStamp() != s.seenStamp || s.seenBodyEpoch != s_.bodyEpoch) {
        return false;
    }
    if (!(c.density == s.seenMaterial[0] && c.friction == s.seenMaterial[1] && c.bounciness == s.seenMaterial[2])) {
        return false;
    }
    if (c.isTrigger != s.seenTrigger || c.layer != s.seenLayer) {
        return false;
    }
    // The shape is asked for last, after the cheaper checks. This overwrites shape_, so Sync
    // fetches it again before use.
    c.GetShape(shape_);
    return SameShape(shape_, s.seenShape);
}

void ColliderSync::SyncAll() {
    for (size_t i = 0; i < s_.colliders.size(); ++i) {
        Sync(*s_.colliders[i]);
    }
}

void ColliderSync::Sync(ColliderState& s) {
    Collider2D& c = *s.collider;
    const SceneObject& o = *s.object;
    if (Unchanged(s, c)) {
        return;
    }
    s.seenStamp = o.GetTransform().GetHierarchyStamp();
    s.seenBodyEpoch = s_.bodyEpoch;
    // A rigid body on the collider's own object is always the nearest one: no need to look again.
    BodyState* target = s.attached && &s.attached->rigidbody->GetSceneObject() == &o ? s.attached : FindBodyFor(c);
    // The body may not have been made yet, and both RelativeTo and BuildPieces need it.
    if (target && !target->body) {
        bodies_.Create(*target);
    }
    // Taken on the first Sync, when the nearest rigid body is another one, or when a collider with
    // a body of its own now needs a different body type.
    if (target != s.attached || (!target && (!s.ownBody || s.ownBody->GetType() != OwnBodyType(c)))) {
        DestroyPieces(s, true);
        Detach(s);
        if (target) {
            if (s.ownBody) {
                s_.world.DestroyBody(s.ownBody);
                s.ownBody = nullptr;
            }
            s.attached = target;
            target->colliders.push_back(&s);
        } else {
            const Vector3 p = o.GetTransform().GetPosition();
            const Quaternion q = o.GetTransform().GetRotation();
            if (s.ownBody) {
                s_.world.DestroyBody(s.ownBody);
            }
            b2BodyDef def;
            def.type = OwnBodyType(c);
            // Box2D makes contacts only where at least one body is dynamic. This one must move by
            // code alone, so gravity and rotation are switched off, and sleep is forbidden because
            // contacts between sleeping and static bodies are not updated.
            if (def.type == b2_dynamicBody) {
                def.gravityScale = 0.0f;
                def.fixedRotation = true;
                def.allowSleep = false;
            }
            if (UsablePosition(p)) {
                def.position.Set(p.x, p.y);
            }
            def.angle = FiniteOr(AngleOf(q), 0.0f);
            s.ownBody = s_.world.CreateBody(&def);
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
            // When only the position changed, the body keeps its own angle, which spares a
            // conversion from the quaternion.
            const float angle = q == s.lastRotation ? s.ownBody->GetAngle() : AngleOf(q);
            if (UsablePosition(p) && std::isfinite(angle)) {
                s.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
            }
            s.lastPosition = p;
            s.lastRotation = q;
        }
        m = ScaleOf(o);
    }

    c.GetShape(shape_);
    // Gathers what the fixtures are made from as one row of floats. Comparing it with a tolerance
    // absorbs the rounding in RelativeTo, whose result wavers slightly as the body moves.
    signature_.clear();
    signature_.push_back(static_cast<float>(shape_.kind));
    for (Vector2 p : shape_.points) {
        signature_.push_back(p.x);
        signature_.push_back(p.y);
    }
    signature_.insert(signature_.end(), {shape_.center.x, shape_.center.y, shape_.radius, m.a, m.b, m.c, m.d, m.tx,
                                         m.ty, c.density, c.friction, c.bounciness, c.isTrigger ? 1.0f : 0.0f,
                                         static_cast<float>(s_.layers.Find(c.layer))});
    // Recorded even when the fixtures are kept, because Unchanged compares the next state with
    // these values.
    s.seenShape = shape_;
    s.seenMaterial[0] = c.density;
    s.seenMaterial[1] = c.friction;
    s.seenMaterial[2] = c.bounciness;
    s.seenTrigger = c.isTrigger;
    s.seenLayer = c.layer;
    s.onBodyObject = s.attached && &s.attached->rigidbody->GetSceneObject() == &o;
    // Unchanged reads these only for a collider on the body's own object, where m comes from
    // ScaleOf and so holds the plain scale.
    s.seenScale[0] = m.a;
    s.seenScale[1] = m.d;
    const bool poseSettled = s.attached || SelfEqual(s.lastPosition, s.lastRotation);
    // When the fixtures are kept, the signature they were built from is kept too. Slow drift is
    // therefore measured against the built state and leads to a rebuild once it passes the
    // tolerance.
    if (s.built && NearlyEqual(signature_, s.signature)) {
        s.settled = poseSettled;
        return;
    }
    // The mass is not renewed here, since ApplyMass runs once after the new pieces exist.
    DestroyPieces(s, false);
    BuildPieces(s, m);
    s.signature.swap(signature_);
    s.built = true;
    // A signature differs from itself only when it holds a NaN or an infinity; such a collider
    // never settles and takes the full look in each Sync.
    s.settled = poseSettled && NearlyEqual(s.signature, s.signature);
    if (s.attached) {
        bodies_.ApplyMass(*s.attached);
    }
}

// Expects shape_ to hold the collider's current outline and the old fixtures to be gone. It may
// add no fixture at all, for example when the transform is not finite; Sync still marks the
// collider as built.
void ColliderSync::BuildPieces(ColliderState& s, const Affine2& m) {
    b2Body* body = BodyOf(s);
    const Collider2D& c = *s.collider;
    const Shape2D& shape = shape_;
    s.density = std::isfinite(c.density) && c.density >= kMinDensity ? c.density : 0.0f;
    if (!body || !m.IsFinite()) {
        return;
    }
    b2FixtureDef def;
    def.density = 0.0f;  // mass is summed by BodySync::ApplyMass
    def.friction = std::max(0.0f, FiniteOr(c.friction, 0.4f));
    def.restitution = std::max(0.0f, FiniteOr(c.bounciness, 0.0f));
    // Leads from a fixture back to its ColliderState, which must therefore outlive the fixture;
    // Remove destroys the pieces first.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    def.isSensor = c.isTrigger;
    def.filter = LayerFilter(s_.layers, c.layer);
    auto add = [&](const b2Shape& piece) {
        // Box2D clones the shape in CreateFixture, so callers can pass a local one.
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
                // One unusable corner drops the whole polygon, whereas a polyline below loses only
                // the segments that touch the bad point.
                return;
            }
            points.push_back({v.x, v.y});
        }
        // Box2D polygons must be convex and hold at most b2_maxPolygonVertices corners. The array
        // v relies on the split keeping to that limit.
        for (const auto& piece : SplitIntoConvexPieces(points, b2_maxPolygonVertices)) {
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
        // The test i + 1 < size stays correct for an empty list, where size - 1 would wrap around.
        // Three points give two segments; the line is not closed.
        for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
            const b2Vec2 a = m.Apply(shape.points[i]);
            const b2Vec2 b = m.Apply(shape.points[i + 1]);
            if (Usable(a) && Usable(b) && b2Distance(a, b) >= kWeldDistance) {
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                add(edge);
            }
        }
        break;
    }
    }
}

void ColliderSync::WakeAround(const ColliderState& s) {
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
            // A b2AABB starts without set values, so the first piece is copied and only later ones
            // are combined with it.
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
    s_.world.QueryAABB(&waker, box);
}

// Contacts of a collider are looked at again in the next step: existing ones that the filter now
// rejects end, new ones are found.
void ColliderSync::Refilter(ColliderState& s) {
    for (b2Fixture* f : s.fixtures) {
        f->Refilter();
    }
    // Bodies at rest against the collider may be asleep and have to wake to respond when it
    // appears or goes.
    WakeAround(s);
    s_.FindNewContacts();
}

void ColliderSync::LayersChanged() {
    for (const auto& s : s_.colliders) {
        const b2Filter filter = LayerFilter(s_.layers, s->collider->layer);
        for (b2Fixture* f : s->fixtures) {
            // SetFilterData also flags the fixture's contacts for filtering, so no separate call
            // to Refilter is needed.
            f->SetFilterData(filter);
        }
        // The layer's index is in the signature: a collider whose layer moved is rebuilt in the next step.
        s->settled = false;
        WakeAround(*s);
    }
    // Runs once after the loop, so that each pair is judged with the new filters on both sides.
    s_.FindNewContacts();
}

void ColliderSync::Toggled(Collider2D& c) {
    ColliderState* s = s_.StateOf(c);
    // Without fixtures there are no contacts to look at again.
    if (!s || s->fixtures.empty()) {
        return;
    }
    // A toggle can come from a callback during the step, when contacts must not be changed;
    // ApplyDeferred carries it out later.
    if (s_.world.IsLocked()) {
        s_.toggles.emplace_back(&c);
        return;
    }
    Refilter(*s);
}

void ColliderSync::ApplyDeferred() {
    auto pending = std::move(s_.toggles);
    s_.toggles.clear();
    for (const auto& ref : pending) {
        if (Collider2D* c = ref.Get()) {
            // A collider removed since its toggle has no state any more and is skipped.
            if (ColliderState* s = s_.StateOf(*c)) {
                Refilter(*s);
            }
        }
    }
}

} // namespace platform::internal
