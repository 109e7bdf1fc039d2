/*
 * Keeps a BodyState for each Rigidbody2D and carries poses both ways between scene objects and
 * Box2D bodies. SyncAllIn creates missing bodies and pushes activity, type, settings and code-made
 * moves into the physics world; SyncOut writes back the poses that the bodies changed. The poses
 * and stamps remembered in BodyState tell the two directions apart, so both paths refresh them
 * after a write. Type switches asked for while the world is locked are queued and replayed by
 * ApplyDeferred.
 */
#include "platform/physics/BodySync.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace platform::internal {

namespace {

// The object's rotation turned to `angle` (radians) about z, its other turns kept.
Quaternion TurnedTo(const Quaternion& q, float angle) {
    // A quaternion stores the half angle: a turn of pi/2 about z gives z and w of about 0.7071
    // each.
    if (q.x == 0.0f && q.y == 0.0f) {
        // Turned about z only (the usual 2D case): no trip through Euler angles.
        return {0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
    }
    const Vector3 e = q.EulerAngles();
    return Quaternion::Euler(e.x, e.y, angle * kRadToDeg);
}

// Sets a world pose on an object that has a parent. The z position is kept because a 2D body has
// none, and the rotation is left untouched unless the body turned.
void WriteNested(Transform& t, b2Vec2 p, float angle, bool turned) {
    const Vector3 current = t.GetPosition();
    t.SetPosition({p.x, p.y, current.z});
    if (turned) {
        t.SetRotation(TurnedTo(t.GetRotation(), angle));
    }
}

} // namespace

// Adding the same component twice does nothing. The Box2D body is made later by Create, from
// SyncIn or when a collider first needs it; raising bodyEpoch makes colliders with a body of their
// own search for a rigid body again.
void BodySync::Add(Rigidbody2D& rb) {
    if (s_.StateOf(rb)) {
        return;
    }
    auto b = std::make_unique<BodyState>();
    b->rigidbody = &rb;
    b->object = &rb.GetSceneObject();
    b->index = s_.bodies.size();
    s_.Bind(rb, b.get());
    s_.bodies.push_back(std::move(b));
    ++s_.bodyEpoch;
}

void BodySync::Remove(BodyState& b) {
    if (b.body) {
        s_.world.DestroyBody(b.body);
    }
    s_.Bind(*b.rigidbody, nullptr);
    ++s_.bodyEpoch;
    // The list owns the BodyState, so b must not be used once its entry is gone; this step
    // therefore comes last.
    SwapRemove(s_.bodies, b.index);
}

// Adds up mass, first moments and inertia about the body's origin, then divides by the mass for
// the centre. Two unit squares of density 1 centred at x = 0 and x = 2 give mass 2, centre x = 1
// and inertia 1/6 + (1/6 + 4) = 4.33, of which 4.33 - 2 * 1 = 2.33 is about the centre.
void BodySync::ApplyMass(BodyState& b) {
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
    // With no mass or a non-finite sum, zeros are handed over, which Box2D turns into a mass of 1
    // without rotational inertia.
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

// Needs an existing body and an unlocked world, since Box2D does not allow SetType during a step.
void BodySync::ApplyType(BodyState& b) {
    Rigidbody2D& rb = *b.rigidbody;
    if (rb.isKinematic_) {
        b.body->SetType(b2_kinematicBody);
        // A kinematic body goes on moving at whatever velocity it holds, so what is left from its
        // dynamic time is cleared.
        b.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        b.body->SetAngularVelocity(0.0f);
    } else {
        b.body->SetType(b2_dynamicBody);
        // SetType makes Box2D recompute the mass from the fixture densities, which are all 0 here,
        // so the real mass has to be set again afterwards.
        ApplyMass(b);
    }
    b.body->SetAwake(true);
    s_.FindNewContacts();
}

void BodySync::TypeChanged(Rigidbody2D& rb) {
    BodyState* b = s_.StateOf(rb);
    if (!b || !b->body) {
        return;  // the body is created with the right type
    }
    if (s_.world.IsLocked()) {
        s_.typeChanges.emplace_back(&rb);
        return;
    }
    ApplyType(*b);
}

void BodySync::ApplyDeferred() {
    // Taken out of the shared list first, so a request that arrives while these are applied does
    // not change the list being walked.
    auto changes = std::move(s_.typeChanges);
    s_.typeChanges.clear();
    for (const auto& ref : changes) {
        if (Rigidbody2D* rb = ref.Get()) {
            // A component switched there and back during the step already matches its body and is
            // skipped, which keeps its velocity.
            if (BodyState* b = s_.StateOf(*rb);
                b && b->body && (b->body->GetType() == b2_kinematicBody) != rb->isKinematic_) {
                ApplyType(*b);
            }
        }
    }
}

// Each setting is compared with the value last handed to the body, so an unchanged one costs no
// Box2D call. Negative drag counts as 0.
void BodySync::ApplySettings(BodyState& b) {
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
        // SetFixedRotation also resets the mass from the zero fixture densities, and ApplyMass
        // gives inertia only to a body that may turn.
        ApplyMass(b);
    }
}

void BodySync::Create(BodyState& b) {
    Rigidbody2D& rb = *b.rigidbody;
    const Transform& t = rb.GetTransform();
    const Vector3 p = t.GetPosition();
    const Quaternion q = t.GetRotation();
    b2BodyDef def;
    def.type = rb.isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    // An unusable position leaves the body at the definition's default, the origin.
    if (UsablePosition(p)) {
        def.position.Set(p.x, p.y);
    }
    def.angle = FiniteOr(AngleOf(q), 0.0f);
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    b.body = s_.world.CreateBody(&def);
    // Both the object's pose and the body's own are remembered, so that the starting pose is not
    // taken for a move by SyncIn or SyncOut.
    b.lastPosition = p;
    b.lastRotation = q;
    b.seenStamp = t.GetHierarchyStamp();
    b.lastBodyPosition = b.body->GetPosition();
    b.lastBodyAngle = b.body->GetAngle();
    ApplyMass(b);
}

void BodySync::SyncAllIn() {
    for (size_t i = 0; i < s_.bodies.size(); ++i) {
        SyncIn(*s_.bodies[i]);
    }
}

void BodySync::SyncIn(BodyState& b) {
    if (!b.body) {
        Create(b);
    }
    Rigidbody2D& rb = *b.rigidbody;
    SceneObject& o = *b.object;
    const bool active = o.IsActiveInHierarchy();
    if (active != b.body->IsEnabled()) {
        b.body->SetEnabled(active);
    }
    if ((b.body->GetType() == b2_kinematicBody) != rb.isKinematic_) {
        ApplyType(b);
    }
    ApplySettings(b);
    const Transform& t = o.GetTransform();
    // Nothing wrote to the object or its ancestors since its pose was last taken: it cannot have moved.
    const uint64_t stamp = t.GetHierarchyStamp();
    if (stamp == b.seenStamp && SelfEqual(b.lastPosition, b.lastRotation)) {
        return;
    }
    b.seenStamp = stamp;
    const Vector3 p = t.GetPosition();
    const Quaternion q = t.GetRotation();
    if (p == b.lastPosition && q == b.lastRotation) {
        return;
    }
    // Code moved the object: the body follows (keeping its own angle when only the position changed).
    const float angle = q == b.lastRotation ? b.body->GetAngle() : AngleOf(q);
    // A pose the body cannot take is skipped but still recorded below, so the body stays where it
    // is.
    if (UsablePosition(p) && std::isfinite(angle)) {
        b.body->SetTransform(b2Vec2(p.x, p.y), angle);
        b.body->SetAwake(true);
    }
    b.lastPosition = p;
    b.lastRotation = q;
    // Read back from the body, so that SyncOut does not mistake this code-made move for one made
    // by the simulation.
    b.lastBodyPosition = b.body->GetPosition();
    b.lastBodyAngle = b.body->GetAngle();
}

void BodySync::SyncOut() {
    for (const auto& bp : s_.bodies) {
        BodyState& b = *bp;
        if (!b.body || !b.body->IsEnabled() || b.body->GetType() == b2_staticBody) {
            continue;
        }
        const b2Vec2 p = b.body->GetPosition();
        const float angle = b.body->GetAngle();
        // The exact comparison leaves resting bodies alone: their objects are not written to, so
        // their stamps stay the same and the next SyncIn can return early.
        if (p.x == b.lastBodyPosition.x && p.y == b.lastBodyPosition.y && angle == b.lastBodyAngle) {
            continue;
        }
        Transform& t = b.object->GetTransform();
        if (b.object->GetParent()) {
            WriteNested(t, p, angle, angle != b.lastBodyAngle);
            // Read back instead of reusing p, because a world pose set under a parent may come
            // back slightly rounded, and the next SyncIn would then see a move that no code made.
            b.lastPosition = t.GetPosition();
            b.lastRotation = t.GetRotation();
            b.seenStamp = t.GetHierarchyStamp();
        } else {
            // A root object (the usual case): its local pose is its world pose.
            t.SetLocalPosition({p.x, p.y, t.GetLocalPosition().z});
            if (angle != b.lastBodyAngle) {
                t.SetLocalRotation(TurnedTo(t.GetLocalRotation(), angle));
            }
            b.lastPosition = t.GetLocalPosition();
            b.lastRotation = t.GetLocalRotation();
            // SyncIn compares this value with GetHierarchyStamp, so the two stamps must agree for
            // an object without ancestors.
            b.seenStamp = t.GetChangeStamp();
        }
        b.lastBodyPosition = p;
        b.lastBodyAngle = angle;
    }
}

} // namespace platform::internal
