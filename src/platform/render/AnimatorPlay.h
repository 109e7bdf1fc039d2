#pragma once
/// State-machine action: makes the Animator on an object play a tag of its sprite sheet, looped or once,
/// and finishes at once.

#include "platform/fsm/Action.h"
#include "platform/fsm/ParameterTypes.h"

namespace platform {

class AnimatorPlay : public Action {
public:
    OwnerOrObject sceneNode;
    StringParameter tag;
    BoolParameter loop;

    void Reset() override;
    void OnEnter() override;
};

} // namespace platform
