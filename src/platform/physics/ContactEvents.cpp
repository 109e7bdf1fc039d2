/*
 * Filters contacts for the physics library and turns its per-piece callbacks into one enter or
 * exit per collider pair. During a step Record only counts touching pieces in pairs_ and notes
 * each changed pair once in batch_; no hook runs there. Flush, called after the step, compares the
 * state before and after the batch and sends the difference through Deliver and Notify. A record's
 * `pending` index ties the two containers together and holds only until Flush takes the batch.
 */
#include "platform/physics/ContactEvents.h"

#include <algorithm>

#include "platform/physics/Collision2D.h"
#include "platform/scene/SceneObject.h"

namespace platform::internal {

// The world stores plain pointers to this object, so it must stay at its address for as long as
// the world may call back.
ContactEvents::ContactEvents(b2World& world) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

bool ContactEvents::SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    const PairKey pair = MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle()));
    return ignore ? ignored_.insert(pair).second : ignored_.erase(pair) > 0;
}

bool ContactEvents::IsIgnoring(const Collider2D& a, const Collider2D& b) const {
    return ignored_.count(MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle()))) > 0;
}

bool ContactEvents::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const auto it = pairs_.find(MakePair(KeyOf(a.GetHandle()), KeyOf(b.GetHandle())));
    return it != pairs_.end() && it->second.contacts > 0;
}

// The key can be either half of a sorted pair, so the whole set is scanned.
void ContactEvents::Forget(uint64_t key) {
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        it = (it->a == key || it->b == key) ? ignored_.erase(it) : std::next(it);
    }
}

// The library asks this when a contact is created or flagged for filtering again, not on each
// step, so a changed switch or ignored pair needs a refilter to affect existing contacts. Layer
// bits are tested last, by the base class.
bool ContactEvents::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ColliderState* a = StateOf(fa);
    const ColliderState* b = StateOf(fb);
    if (a && b) {
        if (!a->collider->IsActiveAndEnabled() || !b->collider->IsActiveAndEnabled()) {
            return false;
        }
        if (!ignored_.empty() && ignored_.count(MakePair(KeyOf(a->handle), KeyOf(b->handle)))) {
            return false;
        }
    }
    return b2ContactFilter::ShouldCollide(fa, fb);
}


// Colliders can have several pieces, so contacts are counted: going 0, 1, 2 is one begin, and 2,
// 1, 0 ends only at the last step.
void ContactEvents::Record(b2Contact* contact, bool begin) {
    const ColliderState* a = StateOf(contact->GetFixtureA());
    const ColliderState* b = StateOf(contact->GetFixtureB());
    if (!a || !b) {
        return;
    }
    const uint64_t ka = KeyOf(a->handle);
    const uint64_t kb = KeyOf(b->handle);
    const PairKey pair = MakePair(ka, kb);
    PairRecord& record = pairs_[pair];
    const bool before = record.contacts > 0;
    record.contacts = std::max(0, record.contacts + (begin ? 1 : -1));
    // The first change in a batch opens the pair's entry and fixes `before` from the count prior
    // to this change. An index is stored because growing batch_ can move its entries.
    if (record.pending < 0) {
        record.pending = static_cast<int32_t>(batch_.size());
        Pending p;
        p.pair = pair;
        p.first = ka;
        p.second = kb;
        p.before = before;
        p.trigger = (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
        batch_.push_back(p);
    }
    Pending& p = batch_[static_cast<size_t>(record.pending)];
    p.after = record.contacts > 0;
    // The library may order the two sides differently in a later contact, so both are taken again
    // here to match the sign of the velocity computed below. Overlaps stop early, as sensors
    // produce no contact points.
    if (begin && !before && !p.sawBegin) {
        p.sawBegin = true;
        p.first = ka;
        p.second = kb;
        p.trigger = (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
        if (p.trigger) {
            return;
        }
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        // Without a manifold point, the midpoint between the two centres of mass stands in.
        const b2Vec2 point = contact->GetManifold()->pointCount > 0
                                 ? wm.points[0]
                                 : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
        const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point);
        p.point = {point.x, point.y};
        p.relativeVelocity = {rel.x, rel.y};
    }
}

void ContactEvents::Flush() {
    if (batch_.empty()) {
        return;
    }
    std::vector<Pending> events;
    // Taking the list out first lets hooks cause new Record calls without disturbing the loop over
    // it.
    events.swap(batch_);
    // Every index is reset before the first hook runs; a stale one would make Record reach into
    // the emptied batch_. Records with no contacts left are dropped here.
    for (const Pending& e : events) {
        if (auto it = pairs_.find(e.pair); it != pairs_.end()) {
            it->second.pending = -1;
            if (it->second.contacts == 0) {
                pairs_.erase(it);
            }
        }
    }
    for (const Pending& e : events) {
        // A contact that was only rebuilt (a kinematic switch, a new shape) is no news.
        const bool brief = !e.before && !e.after && e.sawBegin;
        // A touch that begins and ends within one batch has `before` and `after` false, yet sends
        // enter and then exit. One that ends and begins again has both true and sends nothing.
        if ((!e.before && e.after) || brief) {
            Deliver(e, true);
        }
        if ((e.before && !e.after) || brief) {
            Deliver(e, false);
        }
    }
    // Changes that hooks caused (a destroyed collider ends its contacts) wait in batch_ for the next
    // step; otherwise the emptied list keeps its room for the next batch.
    if (batch_.empty()) {
        events.clear();
        batch_.swap(events);
    }
}

// Handles are resolved at each delivery because earlier hooks may have destroyed a collider. The
// velocity is negated for the second side, so each receiver sees the other's minus its own.
void ContactEvents::Deliver(const Pending& e, bool enter) {
    auto* a = dynamic_cast<Collider2D*>(Object::Resolve(HandleOf(e.first)));
    auto* b = dynamic_cast<Collider2D*>(Object::Resolve(HandleOf(e.second)));
    if (a) {
        Notify(*a, b, e.point, e.relativeVelocity, enter, e.trigger);
    }
    if (b) {
        Notify(*b, a, e.point, -e.relativeVelocity, enter, e.trigger);
    }
}

void ContactEvents::Notify(Collider2D& self, Collider2D* other, Vector2 point, Vector2 relativeVelocity, bool enter,
                           bool trigger) {
    // Checked again here, since hooks run for the first side may have destroyed either collider
    // before the second is told.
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
    // The body's object is added only when it differs from the collider's, so no behaviour hears
    // the same contact twice.
    SceneObject* receivers[2] = {&self.GetSceneObject(), nullptr};
    if (info.rigidbody && &info.rigidbody->GetSceneObject() != receivers[0]) {
        receivers[1] = &info.rigidbody->GetSceneObject();
    }
    for (SceneObject* o : receivers) {
        if (!o) {
            continue;
        }
        // Behaviours a hook adds wait for the next notification; destroyed ones stay listed (and are
        // skipped) until the frame ends.
        const auto& list = o->GetComponentList();
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            auto* behaviour = list[i]->AsBehaviour();
            if (!behaviour || behaviour->IsDestroyed() || !behaviour->IsActiveAndEnabled()) {
                continue;
            }
            if (trigger) {
                if (enter) {
                    behaviour->OnTriggerEnter2D(info);
                } else {
                    behaviour->OnTriggerExit2D(info);
                }
            } else if (enter) {
                behaviour->OnCollisionEnter2D(info);
            } else {
                behaviour->OnCollisionExit2D(info);
            }
        }
    }
}

} // namespace platform::internal
