#pragma once
/// The pointer (the mouse, or the one touch): its screen position, its world position where the ray
/// through a camera meets the plane z = planeZ, whether it is held, and events in the frames it goes down
/// and up (after the state's entry frame, as GetButtonDown). Once at entry, or every frame.

#include "platform/actions/input/InputAction.h"

namespace platform {

class GetPointer : public InputAction {
public:
    SceneObjectParameter camera;
    FloatParameter planeZ;
    Vector2VariableParameter storeScreenPosition;
    Vector3VariableParameter storeWorldPosition;
    BoolVariableParameter storeIsDown;
    EventParameter downEvent;
    EventParameter upEvent;
    bool everyFrame = true;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoGetPointer();
};

} // namespace platform
