#pragma once
/// State-machine action: while its state is active, moves an object one smoothed step per frame toward a
/// target object and/or position that may keep changing, optionally turning it toward a look target or its
/// direction of travel, in the frame phase the designer picks. The first step is made at state entry.

#include <cstdint>
#include <optional>

#include "actions/tween/AxisRestriction.h"
#include "actions/tween/TweenSpace.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ValueParameter.h"
#include "platform/tween/TweenArgs.h"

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

    /// Replaces "position" in the argument table and makes one step.
    void PerformUpdate();
    /// Hands the object and the argument table to the package's move update call.
    void RunTweenUpdate();

    /// The argument table of the current entry (tests and tools).
    const platform::TweenArgs& GetHash() const { return hash; }
    /// The object being moved, or nullptr (none resolved, or destroyed since).
    platform::SceneObject* GetMovedObject() const { return go.Get(); }

private:
    /// "position" as entry (`atEntry`) or the per-frame steps compute it; nothing when the target object
    /// is gone while an offset is to be added to it.
    std::optional<platform::TweenArg> TargetPosition(bool atEntry) const;

    platform::Ref<platform::SceneObject> go;
    platform::TweenArgs hash;
};

} // namespace game
