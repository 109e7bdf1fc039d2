/*
 * Describes the tween component to the registry: name tables for its three enums, then one chained
 * entry with its fields and state properties. Fields are bound to members of the behaviour and
 * hold what the tween is set up from, while the properties look through the behaviour at the
 * running tween on each read. The EnumInfo specialisations stand above RegisterTweenTypes because
 * C++ requires an explicit specialisation to be declared before anything would instantiate it
 * implicitly.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/data/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenBehaviour.h"

namespace platform {

// Pairs each kind with its text name. The pairs name the enumerators themselves, so their order
// here is free, but a kind added to the enum gets no name until a pair is added too.
template <>
struct EnumInfo<TweenKind> {
    static const std::vector<std::pair<TweenKind, const char*>>& Values() {
        // Built on the first call and kept until the program ends, so callers may hold on to the
        // returned reference.
        static const std::vector<std::pair<TweenKind, const char*>> v{{TweenKind::Move, "move"},
                                                                       {TweenKind::Rotate, "rotate"},
                                                                       {TweenKind::Scale, "scale"},
                                                                       {TweenKind::Float, "float"},
                                                                       {TweenKind::Fade, "fade"}};
        return v;
    }
};

// The description of loopType in RegisterTweenTypes spells out these two names, so change both
// together.
template <>
struct EnumInfo<LoopType> {
    static const std::vector<std::pair<LoopType, const char*>>& Values() {
        static const std::vector<std::pair<LoopType, const char*>> v{{LoopType::Restart, "restart"},
                                                                      {LoopType::Yoyo, "yoyo"}};
        return v;
    }
};

// Elastic and bounce are listed in their out form only.
template <>
struct EnumInfo<Ease> {
    static const std::vector<std::pair<Ease, const char*>>& Values() {
        static const std::vector<std::pair<Ease, const char*>> v{
            {Ease::Linear, "linear"},       {Ease::InQuad, "inQuad"},       {Ease::OutQuad, "outQuad"},
            {Ease::InOutQuad, "inOutQuad"}, {Ease::InCubic, "inCubic"},     {Ease::OutCubic, "outCubic"},
            {Ease::InOutCubic, "inOutCubic"}, {Ease::InSine, "inSine"},     {Ease::OutSine, "outSine"},
            {Ease::InOutSine, "inOutSine"}, {Ease::InExpo, "inExpo"},       {Ease::OutExpo, "outExpo"},
            {Ease::InOutExpo, "inOutExpo"}, {Ease::InBack, "inBack"},       {Ease::OutBack, "outBack"},
            {Ease::InOutBack, "inOutBack"}, {Ease::OutElastic, "outElastic"}, {Ease::OutBounce, "outBounce"}};
        return v;
    }
};

void RegisterTweenTypes(Registry& registry) {
    using T = TweenBehaviour;
    // Turns a getter on Tween into a getter on the behaviour. The inner lambda copies get, because
    // it is used after this function has returned.
    const auto state = [](auto get) {
        return [get](const T& b) {
            const Tween* t = b.GetTween();
            // Without a tween the property reads as a value-initialised result: false for playing,
            // 0 for loopsDone. This works because the getters below return plain values; one
            // returning a reference would not compile with the empty braces.
            return t != nullptr ? get(*t) : decltype(get(*t)){};
        };
    };
    // The quoted names are independent of the member names, so renaming a member need not change
    // what is registered. Unit names no field; only its place right after duration and delay ties
    // it to them. The loops text mentions -1, but the clock treats any negative count as endless.
    RegisterComponent<T>(registry, "Tween")
        .Category("Tween")
        .Description("A tween that runs on its own from the first frame: moves, turns, scales or fades its target.")
        .Field("kind", &T::kind, "What is animated: the target's position, Euler angles, scale, a number, or the "
                                 "alpha of its SpriteRenderer.")
        .Field("duration", &T::duration, "Seconds per loop.")
        .Unit("seconds")
        .Field("delay", &T::delay, "Seconds waited before the first loop.")
        .Unit("seconds")
        .Field("loops", &T::loops, "Number of loops; -1 repeats forever.")
        .Field("loopType", &T::loopType, "restart: every loop from start to end; yoyo: back and forth.")
        .Field("ease", &T::ease, "Easing curve of each loop.")
        .Field("id", &T::id, "Text id that controls select the tween by.")
        .Field("idObject", &T::idObject, "Object id that controls select the tween by.")
        .Field("target", &T::target, "Object animated; none: this object.")
        .Field("from", &T::from, "Start value (move, rotate, scale) when fromCurrent is false.")
        .Field("to", &T::to, "End value (move, rotate, scale).")
        .Field("fromValue", &T::fromValue, "Start value (float, fade) when fromCurrent is false.")
        .Field("toValue", &T::toValue, "End value (float, fade).")
        .Field("fromCurrent", &T::fromCurrent, "Start from the target's value when the tween starts.")
        .Field("isLocal", &T::isLocal, "Move and rotate in the parent's coordinates.")
        .Field("autoplay", &T::autoplay, "Play at once (after the delay); otherwise wait for a play control.")
        .Field("endEvent", &T::endEvent, "Event sent to the state machines of eventTarget when the tween plays to "
                                         "its end; empty: none.")
        .Field("startEvent", &T::startEvent, "Event sent when the tween, playing backwards, arrives at its start; "
                                             "empty: none.")
        .Field("eventTarget", &T::eventTarget, "Object whose state machines get the events; none: this object.")
        .Property<bool>("playing", state([](const Tween& t) { return t.GetState().playing; }), nullptr)
        .Property<bool>("complete", state([](const Tween& t) { return t.GetState().complete; }), nullptr)
        .Property<bool>("backwards", state([](const Tween& t) { return t.GetState().backwards; }), nullptr)
        .Property<int32_t>("loopsDone", state([](const Tween& t) { return t.GetState().loopsDone; }), nullptr)
        .Property<float>("position", state([](const Tween& t) { return t.GetPlayback().GetPosition(); }), nullptr);
}

} // namespace platform
