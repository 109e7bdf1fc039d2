#pragma once
/// State-machine action: while its state is active, turns an object one smoothed step per frame toward a
/// target object's rotation and/or Euler angles that may keep changing, the shorter way round, in the frame
/// phase the designer picks. The first step is made at state entry.

#include <cstdint>
#include <optional>

#include "actions/tween/TweenSpace.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ValueParameter.h"
#include "platform/tween/TweenArgs.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

class TweenRotateUpdate2 : public platform::Action {
public:
    enum class UpdateCallType : int32_t { RegularPhase = 0, LatePhase = 1, FixedPhase = 2 };

    platform::OwnerOrObject sceneNode;
    platform::SceneObjectParameter transformRotation;
    platform::Vector3Parameter vectorRotation;
    platform::FloatParameter time;
    TweenSpace space = TweenSpace::World;
    UpdateCallType updateCall = UpdateCallType::RegularPhase;

    void Reset() override;
    void OnPrepare() override;
    void OnEnter() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnExit() override {}

    /// Replaces the target rotation in the step's arguments and makes one step.
    void PerformUpdate();
    /// Hands the object and the step's arguments to the package's rotate update call.
    void RunTweenUpdate();

    /// The argument table of the current entry, as the package's keys spell it (tests and tools).
    const platform::TweenArgs& GetHash() const;
    platform::SceneObject* GetTurnedObject() const { return go.Get(); }

private:
    /// "rotation" (the same at entry and per frame); nothing when the target object is gone while an
    /// offset is to be added to its angles.
    platform::TweenPoint TargetRotation() const;

    platform::Ref<platform::SceneObject> go;
    // Resolved at entry; the steps only replace the target rotation.
    platform::TweenRotateArgs args_;
    bool hasArgs_ = false;  ///< the entry found an object to turn
    platform::TweenBodyCache body_;
    mutable platform::TweenArgs hash;
};

} // namespace game
