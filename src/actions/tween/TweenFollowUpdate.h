#pragma once
/// What TweenMoveUpdate2 and TweenRotateUpdate2 share: the object, the time base, the space and the frame
/// phase of the steps; the entry that builds the step's arguments and makes the first step; one step per
/// frame in the chosen phase, each with the target computed again. `Args` is the package's resolved step
/// arguments (move or rotate), which also gives each action its own UpdateCallType.

#include <cstdint>
#include <type_traits>

#include "actions/tween/TweenSpace.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ValueParameter.h"
#include "platform/tween/TweenArgs.h"
#include "platform/tween/TweenUpdate.h"

namespace game {

template <class Args>
class TweenFollowUpdate : public platform::Action {
    /// Moving (the package's move call, target "position") or turning (rotate, "rotation").
    static constexpr bool kMoves = std::is_same_v<Args, platform::TweenMoveArgs>;
    static_assert(kMoves || std::is_same_v<Args, platform::TweenRotateArgs>);
    static constexpr const char* kTargetKey = kMoves ? "position" : "rotation";

public:
    enum class UpdateCallType : int32_t { RegularPhase = 0, LatePhase = 1, FixedPhase = 2 };

    platform::OwnerOrObject sceneNode;
    platform::FloatParameter time;
    TweenSpace space = TweenSpace::World;
    UpdateCallType updateCall = UpdateCallType::RegularPhase;

    /// Asks for the late or fixed-step calls when `updateCall` names them.
    void OnPrepare() override {
        if (updateCall == UpdateCallType::LatePhase) {
            RequestLateUpdate();
        } else if (updateCall == UpdateCallType::FixedPhase) {
            RequestFixedUpdate();
        }
    }

    /// Resolves the object (none: the action finishes), builds the step's arguments and makes the first
    /// step at once, whatever the phase.
    void OnEnter() override {
        args_ = {};
        hasArgs_ = false;
        go = Resolve(sceneNode);
        if (!go) {
            Finish();
            return;
        }
        hasArgs_ = true;
        TargetOf(args_) = Target(true);
        args_.time = time.IsNone() ? 1.0f : time.GetValue();
        args_.isLocal = space == TweenSpace::Self;
        EnterArgs();
        RunTweenUpdate();
    }

    void OnUpdate() override { StepIn(UpdateCallType::RegularPhase); }
    void OnLateUpdate() override { StepIn(UpdateCallType::LatePhase); }
    void OnFixedUpdate() override { StepIn(UpdateCallType::FixedPhase); }
    void OnExit() override {}

    /// Replaces the target in the step's arguments and makes one step.
    void PerformUpdate() {
        TargetOf(args_) = Target(false);
        RunTweenUpdate();
    }

    /// Hands the object and the step's arguments to the package's update call.
    void RunTweenUpdate() {
        // The object may have been destroyed while the state is active: then there is nothing to step.
        if (platform::SceneObject* o = go.Get()) {
            if constexpr (kMoves) {
                platform::TweenUpdate::Move(*o, args_, GetDeltaTime(), body_.Get(*o));
            } else {
                platform::TweenUpdate::Rotate(*o, args_, GetDeltaTime(), body_.Get(*o));
            }
        }
    }

    /// The argument table of the current entry, as the package's keys spell it (tests and tools).
    const platform::TweenArgs& GetHash() const {
        hash.Clear();
        if (!hasArgs_) {
            return hash;
        }
        if (auto target = TargetOf(args_).ToArg()) {
            hash.Set(kTargetKey, *target);
        }
        hash.Set("time", args_.time);
        hash.Set("islocal", args_.isLocal);
        HashArgs();
        return hash;
    }

protected:
    /// Resets the shared parameters.
    void ResetFollow() {
        time = 1.0f;
        space = TweenSpace::World;
        updateCall = UpdateCallType::RegularPhase;
    }

    /// The target entry as the entry (`atEntry`) or the per-frame steps compute it.
    virtual platform::TweenPoint Target(bool atEntry) const = 0;
    /// An action's own arguments, set at entry after the shared ones.
    virtual void EnterArgs() {}
    /// An action's own entries of the table, after "time" and "islocal".
    virtual void HashArgs() const {}

    /// The target entry from a target object and a vector: the vector alone (zero when it is none too),
    /// the object alone (a destroyed one reads as missing, so the package does not step), or `base` of the
    /// object's transform plus the vector as an offset; nothing when the object is gone while an offset is
    /// to be added to it.
    template <class Base>
    static platform::TweenPoint TargetPoint(const platform::SceneObjectParameter& object,
                                            const platform::Vector3Parameter& vector, Base base) {
        platform::TweenPoint p;
        p.kind = platform::TweenPoint::Kind::Vector;
        if (object.IsNone()) {
            p.vector = vector.IsNone() ? platform::Vector3::Zero() : vector.GetValue();
            return p;
        }
        platform::SceneObject* target = object.GetValue();
        if (vector.IsNone()) {
            p.kind = platform::TweenPoint::Kind::Object;
            p.object = target;
            return p;
        }
        if (target == nullptr) {
            p.kind = platform::TweenPoint::Kind::None;
            return p;
        }
        const platform::Vector3 offset = vector.GetValue();
        p.vector = base(target->GetTransform()) + offset;
        return p;
    }

    platform::Ref<platform::SceneObject> go;
    // Resolved at entry; the steps only replace the target.
    Args args_;
    bool hasArgs_ = false;  ///< the entry found an object to step
    mutable platform::TweenArgs hash;

private:
    /// The target field of the step's arguments (`A`: Args, or const Args).
    template <class A>
    static auto& TargetOf(A& args) {
        if constexpr (kMoves) {
            return args.position;
        } else {
            return args.rotation;
        }
    }

    void StepIn(UpdateCallType phase) {
        if (updateCall == phase) {
            PerformUpdate();
        }
    }

    platform::TweenBodyCache body_;
};

} // namespace game
