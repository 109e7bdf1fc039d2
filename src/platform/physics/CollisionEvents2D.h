#pragma once
/// Sends state-machine events when a 2D collider of this object (or of the rigid body on it) begins or stops
/// touching another one: the glue that lets scene data react to hits.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class StateMachine;

class CollisionEvents2D : public Behaviour {
public:
    std::string enterEvent;  ///< sent when a touch begins; empty: none
    std::string exitEvent;   ///< sent when a touch ends; empty: none
    std::string otherTag;    ///< only touches of objects with this tag; empty: any
    Ref<StateMachine> target; ///< the machine told; none: every machine on this object
    /// An object (or scene-object) variable of each machine told that receives the other object just
    /// before the event (none when it was destroyed); empty: none.
    std::string otherVariable;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

    /// What this component and TriggerEvents2D do for a touch or an overlap: `event` (when not empty) to
    /// `target`, or to every machine on `self`, with the other object in `otherVariable` first.
    static void Send(SceneObject& self, StateMachine* target, const std::string& otherTag,
                     const std::string& otherVariable, const Collision2D& collision, const std::string& event);
};

} // namespace platform
