/*
 * Supplies the name tables for the tween enums, then registers the per-frame move, the per-frame
 * rotation and the tween control panel. Each EnumInfo specialization pairs enumerators with their
 * text names. The specializations come before RegisterTweenActions because C++ requires an
 * explicit specialization to be declared before the first use that would instantiate the template.
 * A new enumerator therefore needs an entry in its table here as well as in its enum.
 */
#include "actions/tween/TweenActions.h"

#include "actions/tween/TweenControls.h"
#include "actions/tween/TweenMoveUpdate2.h"
#include "actions/tween/TweenRotateUpdate2.h"
#include "platform/fsm/RegisterAction.h"

namespace platform {

template <>
struct EnumInfo<game::TweenSpace> {
    static const std::vector<std::pair<game::TweenSpace, const char*>>& Values() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid and the table does not depend on the order of static initialization.
        static const std::vector<std::pair<game::TweenSpace, const char*>> v{{game::TweenSpace::World, "world"},
                                                                             {game::TweenSpace::Self, "self"}};
        return v;
    }
};

// The move and rotate actions each have their own UpdateCallType, so the shared table is a
// template over the enum type. Each instantiation owns a separate static vector, and an enum that
// lacks one of the three phase names fails to compile.
template <class E>
const std::vector<std::pair<E, const char*>>& UpdateCallNames() {
    static const std::vector<std::pair<E, const char*>> v{
        {E::RegularPhase, "RegularPhase"}, {E::LatePhase, "LatePhase"}, {E::FixedPhase, "FixedPhase"}};
    return v;
}

template <>
struct EnumInfo<game::TweenMoveUpdate2::UpdateCallType> {
    // The return type is deduced from UpdateCallNames; the const reference matters, as plain auto
    // would copy the vector on each call.
    static const auto& Values() { return UpdateCallNames<game::TweenMoveUpdate2::UpdateCallType>(); }
};

template <>
struct EnumInfo<game::TweenRotateUpdate2::UpdateCallType> {
    static const auto& Values() { return UpdateCallNames<game::TweenRotateUpdate2::UpdateCallType>(); }
};

template <>
struct EnumInfo<game::AxisRestriction> {
    static const std::vector<std::pair<game::AxisRestriction, const char*>>& Values() {
        using A = game::AxisRestriction;
        // The name for none is "none" here, while AxisRestrictionText returns an empty text for
        // it, so neither mapping can replace the other.
        static const std::vector<std::pair<A, const char*>> v{{A::none, "none"}, {A::x, "x"},   {A::y, "y"},
                                                              {A::z, "z"},       {A::xy, "xy"}, {A::xz, "xz"},
                                                              {A::yz, "yz"}};
        return v;
    }
};

template <>
struct EnumInfo<game::ControlsSelect> {
    static const std::vector<std::pair<game::ControlsSelect, const char*>>& Values() {
        using C = game::ControlsSelect;
        // A new way of selecting needs an entry here and a case in TweenControls::Selection;
        // without that case Selection returns nullopt and no control runs.
        static const std::vector<std::pair<C, const char*>> v{
            {C::All, "All"}, {C::ByTagId, "ByTagId"}, {C::ById, "ById"}, {C::BySceneNodeId, "BySceneNodeId"}};
        return v;
    }
};

} // namespace platform

namespace game {

namespace {

// Shared by the move and rotate actions, so a change of category keeps the pair together.
constexpr const char* kUpdateCategory = "TweenUpdate";
constexpr const char* kControlsCategory = "Tween";
constexpr const char* kSpaceHelp = "Whether to animate in local or world space.";
constexpr const char* kUpdateCallHelp =
    "Frame phase of the per-frame steps: RegularPhase, LatePhase (after all regular per-frame work) or "
    "FixedPhase (every physics step). The first step is made at state entry whatever the phase.";

} // namespace

void RegisterTweenActions(platform::Registry& registry) {
    using M = TweenMoveUpdate2;
    // The help texts describe two different rules for paired settings: transformPosition and
    // vectorPosition add up, while lookAtObject takes the place of lookAtVector. Keep the wording
    // in step with the action if either rule changes.
    platform::RegisterAction<M>(registry, "TweenMoveUpdate2")
        .Category(kUpdateCategory)
        .Description("Moves an object toward changing targets one smoothed step per frame: a cheap alternative to a "
                     "one-shot move tween for use every frame, with no easing type and a choice of the update phase.")
        .Required("sceneNode", &M::sceneNode, "The object that moves.")
        .Fallback("the action finishes at entry and moves nothing")
        .Field("transformPosition", &M::transformPosition,
               "Target object: the object moves toward this object's position.")
        .Field("vectorPosition", &M::vectorPosition,
               "Target position; with transformPosition set, an offset added to that object's position.")
        .Unit("world units")
        .Field("time", &M::time, "The time in seconds the animation will take to complete.")
        .Unit("seconds")
        .Field("space", &M::space, kSpaceHelp)
        .Field("updateCall", &M::updateCall, kUpdateCallHelp)
        .Section("LookAt")
        .Field("orientToPath", &M::orientToPath, "Turn the object toward its direction of travel.")
        .Field("lookAtObject", &M::lookAtObject, "Object to look at.")
        .Field("lookAtVector", &M::lookAtVector, "Position to look at, used when lookAtObject is none.")
        .Unit("world units")
        .Field("lookTime", &M::lookTime,
               "The time in seconds the object will take to look at either the Look At Target or Orient To Path. 0 "
               "by default")
        .Unit("seconds")
        .Field("axis", &M::axis, "Restricts rotation to the supplied axis only.");

    using R = TweenRotateUpdate2;
    // Uses the same space and update phase texts as the move action, so editing those constants
    // changes the help of both.
    platform::RegisterAction<R>(registry, "TweenRotateUpdate2")
        .Category(kUpdateCategory)
        .Description("Turns an object toward changing angles one smoothed step per frame: a cheap alternative to a "
                     "one-shot rotate tween for use every frame, with no easing type and a choice of the update phase.")
        .Required("sceneNode", &R::sceneNode, "The object that turns.")
        .Fallback("the action finishes at entry and turns nothing")
        .Field("transformRotation", &R::transformRotation, "Rotate to a transform rotation.")
        .Field("vectorRotation", &R::vectorRotation,
               "Target Euler angles in degrees; with transformRotation set, an offset added to that object's angles.")
        .Unit("degrees")
        .Field("time", &R::time, "The time in seconds the animation will take to complete.")
        .Unit("seconds")
        .Field("space", &R::space, kSpaceHelp)
        .Field("updateCall", &R::updateCall, kUpdateCallHelp);

    using C = TweenControls;
    // tagType decides which one of tag, orInputID and sceneNode is read; the others are ignored,
    // and All reads none of them. The controls are not exclusive: Setup runs each one that is set,
    // in its own fixed order and not in the order listed here. With smoothRewind and forward both
    // set, for example, forward runs first although it is listed later. goToTime has no separate
    // switch: it acts only above 0, so 0 means off and 1.5 jumps to 1.5 seconds.
    platform::RegisterAction<C>(registry, "TweenControls")
        .Category(kControlsCategory)
        .Description("Control Panel for all or by ID ")
        .Section("Controls Setup")
        .Field("tagType", &C::tagType, "Which tweens the controls reach: All, ByTagId, ById or BySceneNodeId.")
        .Section("Tween ID")
        .Field("tag", &C::tag, "Use Tag as ID")
        .Title("Tag ID")
        .Field("orInputID", &C::orInputID, "Input ID: the id text for ById.")
        .Title("Input ID")
        .Field("sceneNode", &C::sceneNode, "The object used as id or target for BySceneNodeId.")
        .Section("Controls")
        .Field("setComplete", &C::setComplete,
               "Sends a tween to its end position (has no effect with tweens that have infinite loops).")
        .Field("goToTime", &C::goToTime,
               "Time position to reach (if higher than the whole tween duration the tween will simply reach its end).")
        .Unit("seconds")
        .Field("setFlip", &C::setFlip,
               "Flips the direction of a tween (backwards if it was going forward or viceversa).")
        .Field("play", &C::play, "Play tween.")
        .Field("pause", &C::pause, "Pause tween.")
        .Field("restart", &C::restart, "Restart tween.")
        .Field("rewind", &C::rewind, "Rewind tween.")
        .Field("smoothRewind", &C::smoothRewind, "Smooth Rewind tween.")
        .Field("forward", &C::forward, "Play Forward tween.")
        .Field("backwards", &C::backwards, "Play Backwards tween.")
        .Field("resetOnExit", &C::resetOnExit, "Reset all values on exit")
        .State("descriptionArea", &C::descriptionArea, "Read-only note the editor shows as the action's description.");
}

} // namespace game
