#pragma once
/// State-machine action: while its state is active, moves an object one smoothed step per frame toward a
/// target object and/or position that may keep changing, optionally turning it toward a look target or its
/// direction of travel, in the frame phase the designer picks. The first step is made at state entry.

#include "actions/tween/AxisRestriction.h"
#include "actions/tween/TweenFollowUpdate.h"

namespace game {

class TweenMoveUpdate2 : public TweenFollowUpdate<platform::TweenMoveArgs> {
public:
    platform::SceneObjectParameter transformPosition;
    platform::Vector3Parameter vectorPosition;
    platform::BoolParameter orientToPath;
    platform::SceneObjectParameter lookAtObject;
    platform::Vector3Parameter lookAtVector;
    platform::FloatParameter lookTime;
    AxisRestriction axis = AxisRestriction::none;

    void Reset() override;

    /// The object being moved, or nullptr (none resolved, or destroyed since).
    platform::SceneObject* GetMovedObject() const { return go.Get(); }

private:
    /// "position"; nothing when the target object is gone while an offset is to be added to it.
    platform::TweenPoint Target(bool atEntry) const override;
    /// "axis", "orienttopath", "looktarget" and "looktime".
    void EnterArgs() override;
    void HashArgs() const override;

    bool hasOrientToPath_ = false;
    AxisRestriction entryAxis_ = AxisRestriction::none;
};

} // namespace game
