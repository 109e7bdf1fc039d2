#pragma once
/// State-machine action: while its state is active, moves an object one smoothed step per frame toward a
/// target object and/or position that may keep changing, optionally turning it toward a look target or its
/// direction of travel, in the frame phase the designer picks. The first step is made at state entry.

#include <cstdint>

#include "actions/tween/AxisRestriction.h"
#include "actions/tween/TweenSpace.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ValueParameter.h"
#include "platform/tween/TweenArgs.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

class TweenMoveUpdate2 : public platform::Action {
public:
    enum class UpdateCallType : int32_t { RegularPhase = 0, LatePhase = 1, FixedPhase = 2 };

    platform::OwnerOrObject sceneNode;
    platform::SceneObjectParameter transformPosition;
    platform::Vector3Parameter vectorPosition;
    platform::FloatParameter time;
    TweenSpace space = TweenSpace::World;
    UpdateCallType updateCall = UpdateCallType::RegularPhase;
    platform::BoolParameter orientToPath;
    platform::SceneObjectParameter lookAtObject;
    platform::Vector3Parameter lookAtVector;
    platform::FloatParameter lookTime;
    AxisRestriction axis = AxisRestriction::none;

    void Reset() override;
    void OnPrepare() override;
    void OnEnter() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnExit() override {}

    /// Replaces the target position in the step's arguments and makes one step.
    void PerformUpdate();
    /// Hands the object and the step's arguments to the package's move update call.
    void RunTweenUpdate();

    /// The argument table of the current entry, as the package's keys spell it (tests and tools).
    const platform::TweenArgs& GetHash() const;
    /// The object being moved, or nullptr (none resolved, or destroyed since).
    platform::SceneObject* GetMovedObject() const { return go.Get(); }

private:
    /// "position" as entry (`atEntry`) or the per-frame steps compute it; nothing when the target object
    /// is gone while an offset is to be added to it.
    platform::TweenPoint TargetPosition(bool atEntry) const;

    platform::Ref<platform::SceneObject> go;
    // Resolved at entry; the steps only replace the target position.
    platform::TweenMoveArgs args_;
    bool hasArgs_ = false;  ///< the entry found an object to move
    bool hasOrientToPath_ = false;
    AxisRestriction entryAxis_ = AxisRestriction::none;
    platform::TweenBodyCache body_;
    mutable platform::TweenArgs hash;
};

} // namespace game
