#pragma once
/// Makes the 2D physics ignore, or report again, collisions between the first 2D collider of one object and
/// the first 2D collider of another, at state entry; the setting stays after the state is left.

#include "platform/fsm/Action.h"

namespace game {

class Physics2dIgnoreCollision : public platform::Action {
public:
    platform::OwnerOrObject collider1;
    platform::SceneObjectParameter collider2;
    platform::BoolParameter ignoreCollision;

    void Reset() override;
    void OnEnter() override;

    void doIgnoreCollision();
};

} // namespace game
