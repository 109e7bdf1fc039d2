#pragma once
/// Sends state-machine events when a 2D collider of this object (or of the rigid body on it) begins or stops
/// overlapping another one and one of the two is a trigger: a shot entering a ship's sensor, say.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class StateMachine;

class TriggerEvents2D : public Behaviour {
public:
    std::string enterEvent;   ///< sent when an overlap begins; empty: none
    std::string exitEvent;    ///< sent when an overlap ends; empty: none
    std::string otherTag;     ///< only overlaps with objects of this tag; empty: any
    Ref<StateMachine> target; ///< the machine told; none: every machine on this object
    /// An object (or scene-object) variable of each machine told that receives the other object just
    /// before the event (none when it was destroyed); empty: none.
    std::string otherVariable;

    void OnTriggerEnter2D(const Collision2D& overlap) override;
    void OnTriggerExit2D(const Collision2D& overlap) override;
};

} // namespace platform
