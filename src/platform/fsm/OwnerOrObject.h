#pragma once
/// An owner-or-object parameter: either the scene object that owns the state machine, or another scene
/// object given by a scene-object parameter (which may be none). Resolve it through Action.

#include "platform/fsm/ReferenceParameter.h"

namespace platform {

class OwnerOrObject {
public:
    enum class Mode : uint8_t { Owner, SpecifiedObject };

    Mode mode = Mode::Owner;
    SceneObjectParameter object;  ///< used when mode is SpecifiedObject

    static OwnerOrObject UseOwner() { return {}; }
    static OwnerOrObject Specified(SceneObjectParameter p = {}) {
        OwnerOrObject o;
        o.mode = Mode::SpecifiedObject;
        o.object = p;
        return o;
    }

    /// Another object is asked for, but none is given.
    bool IsNone() const { return mode == Mode::SpecifiedObject && object.IsNone(); }
    /// The owner when asked for, else the given object (nullptr when none or destroyed).
    SceneObject* Resolve(SceneObject* owner) const { return mode == Mode::Owner ? owner : object.GetValue(); }
};

} // namespace platform
