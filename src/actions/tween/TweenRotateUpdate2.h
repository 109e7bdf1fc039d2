#pragma once
/// State-machine action: while its state is active, turns an object one smoothed step per frame toward a
/// target object's rotation and/or Euler angles that may keep changing, the shorter way round, in the frame
/// phase the designer picks. The first step is made at state entry.

#include "actions/tween/TweenFollowUpdate.h"

namespace game {

class TweenRotateUpdate2 : public TweenFollowUpdate<platform::TweenRotateArgs> {
public:
    platform::SceneObjectParameter transformRotation;
    platform::Vector3Parameter vectorRotation;

    void Reset() override;

    platform::SceneObject* GetTurnedObject() const { return go.Get(); }

private:
    /// "rotation", the same at entry and per frame; nothing when the target object is gone while an offset
    /// is to be added to its angles.
    platform::TweenPoint Target(bool atEntry) const override;
};

} // namespace game
