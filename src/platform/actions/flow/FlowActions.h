#pragma once
/// Flow and time actions: waiting, events to this and other machines, log lines. Parameters and defaults
/// are listed in docs/standard-actions.md and by `list-types`.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/EnumInfo.h"
#include "platform/fsm/Action.h"
#include "platform/runtime/Log.h"

namespace platform {

class Registry;

/// Finishes after a number of seconds (of game time, or of real time), then fires `finishEvent`.
class Wait : public Action {
public:
    FloatParameter seconds;     ///< how long; 0 or less finishes at entry
    FloatParameter secondsMax;  ///< none: exactly `seconds`; set: a length drawn in [seconds, secondsMax)
    bool realTime = false;      ///< count unscaled time (goes on while the time scale is 0)
    EventParameter finishEvent;

    float _duration = 0.0f;  ///< the length chosen at entry
    float _elapsed = 0.0f;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
    bool CanSleep(SleepPlan& plan) override;

private:
    void Done();
};

/// Fires `sendEvent` in the next frame (its first regular phase after the entry).
class NextFrameEvent : public Action {
public:
    EventParameter sendEvent;

    void Reset() override;
    void OnUpdate() override;
};

enum class EventTarget : int32_t {
    Self = 0,            ///< this machine
    Machine = 1,         ///< one machine on `sceneNode` (by `machineName`)
    ObjectChildren = 2,  ///< every machine on the direct children of `sceneNode` (named `machineName` if set)
};

/// Sends an event to this machine, to a machine on an object, or to the machines of an object's children,
/// at entry or after a delay (the state must still be active then).
class SendEvent : public Action {
public:
    EventTarget target = EventTarget::Self;
    OwnerOrObject sceneNode;
    StringParameter machineName;
    EventParameter sendEvent;
    FloatParameter delay;  ///< seconds of game time; 0 or less: at entry
    bool realTime = false;

    float _elapsed = 0.0f;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
    bool CanSleep(SleepPlan& plan) override;

private:
    void Send();
};

/// Sends an event to every state machine in the scene, this one included unless `excludeSelf`.
class BroadcastEvent : public Action {
public:
    EventParameter sendEvent;
    bool excludeSelf = false;

    void Reset() override;
    void OnEnter() override;
};

/// Writes a line into the engine's log (and this machine's log), at entry or every frame.
class LogText : public Action {
public:
    StringParameter text;
    LogLevel level = LogLevel::Info;
    bool everyFrame = false;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
};

void RegisterFlowActions(Registry& registry);

template <>
struct EnumInfo<EventTarget> {
    static const std::vector<std::pair<EventTarget, const char*>>& Values() {
        static const std::vector<std::pair<EventTarget, const char*>> values{
            {EventTarget::Self, "Self"},
            {EventTarget::Machine, "Machine"},
            {EventTarget::ObjectChildren, "ObjectChildren"},
        };
        return values;
    }
};

template <>
struct EnumInfo<LogLevel> {
    static const std::vector<std::pair<LogLevel, const char*>>& Values() {
        static const std::vector<std::pair<LogLevel, const char*>> values{
            {LogLevel::Info, "Info"},
            {LogLevel::Warning, "Warning"},
            {LogLevel::Error, "Error"},
        };
        return values;
    }
};

} // namespace platform
