#pragma once
/// State-machine events sent when a 2D collider of this object (or of the rigid body on it) begins or stops a
/// contact with another one: CollisionEvents2D for a touch, TriggerEvents2D for an overlap where one of the
/// two is a trigger. Both take the same fields from their base, ContactEventBehaviour2D.

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class StateMachine;

class ContactEventBehaviour2D : public Behaviour {
public:
    std::string enterEvent;   ///< sent when a contact begins; empty: none
    std::string exitEvent;    ///< sent when a contact ends; empty: none
    std::string otherTag;     ///< only contacts with objects of this tag; empty: any
    Ref<StateMachine> target; ///< the machine told; none: every machine on this object
    /// An object (or scene-object) variable of each machine told that receives the other object just
    /// before the event (none when it was destroyed); empty: none.
    std::string otherVariable;

    /// The machines told, once references are resolved: `target`, else every machine on this object.
    std::vector<StateMachine*> MachinesTold() const;

protected:
    /// `event` (when not empty) to `target`, or to every machine on this object, with the other object in
    /// `otherVariable` first.
    void Send(const Collision2D& contact, const std::string& event);
};

/// A touch: the glue that lets scene data react to hits.
class CollisionEvents2D : public ContactEventBehaviour2D {
public:
    void OnCollisionEnter2D(const Collision2D& collision) override { Send(collision, enterEvent); }
    void OnCollisionExit2D(const Collision2D& collision) override { Send(collision, exitEvent); }
};

/// An overlap where one of the two is a trigger: a shot entering a ship's sensor, say.
class TriggerEvents2D : public ContactEventBehaviour2D {
public:
    void OnTriggerEnter2D(const Collision2D& overlap) override { Send(overlap, enterEvent); }
    void OnTriggerExit2D(const Collision2D& overlap) override { Send(overlap, exitEvent); }
};

} // namespace platform
