/*
 * Runs the actions that let a state wait, send events and write log lines. The timed ones zero
 * their elapsed time at entry, add one frame's seconds per update and act once TimeIsUp agrees; a
 * length of zero or less acts at entry instead. The event senders finish before they send, and
 * those that reach several machines fix the list of receivers first. The function at the end
 * registers each action with its fields.
 */
#include "platform/actions/flow/FlowActions.h"

#include "platform/fsm/RegisterAction.h"
#include "platform/fsm/SleepPlan.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Wait and SendEvent both take their step from here. They pass the same value on to TimeIsUp, so
// the step added and the step tested agree.
float FrameSeconds(const Action& a, bool realTime) {
    Time& time = a.GetEngine().GetTime();
    return realTime ? time.GetUnscaledDeltaTime() : time.GetDeltaTime();
}

} // namespace

// secondsMax must end up as None, since that is what makes OnEnter use seconds exactly instead of
// drawing a length.
void Wait::Reset() {
    seconds = 1.0f;
    secondsMax = FloatParameter();
    secondsMax.SetNone();
    realTime = false;
    finishEvent.Clear();
}

// The length is fixed here, so changing seconds during the wait has no effect until the next
// entry. With seconds 2 and secondsMax 5 one length between them is drawn and kept in _duration.
void Wait::OnEnter() {
    _elapsed = 0.0f;
    _duration = seconds.GetValue();
    if (!secondsMax.IsNone()) {
        _duration = GetEngine().GetRandom().Range(_duration, secondsMax.GetValue());
    }
    // Written as a negated comparison so that a NaN length also finishes at entry instead of
    // failing the test.
    if (!(_duration > 0.0f)) {
        Done();
    }
}

// The current frame's time is added before the test, so it counts towards the wait.
void Wait::OnUpdate() {
    const float frameTime = FrameSeconds(*this, realTime);
    _elapsed += frameTime;
    if (TimeIsUp(_elapsed, _duration, frameTime)) {
        Done();
    }
}

// Hands over the same elapsed time, length and clock that OnUpdate uses; a change to how one
// counts has to be made in the other.
bool Wait::CanSleep(SleepPlan& plan) { return plan.CountTime(_elapsed, _duration, realTime); }

// The action is finished before the event goes out, so whatever the event sets off finds it done.
void Wait::Done() {
    Finish();
    Fire(finishEvent);
}

void NextFrameEvent::Reset() { sendEvent.Clear(); }

// There is no work at entry: the first update does everything, and with no event set the action
// still finishes.
void NextFrameEvent::OnUpdate() {
    Finish();
    Fire(sendEvent);
}

void SendEvent::Reset() {
    target = EventTarget::Self;
    sceneNode = OwnerOrObject::UseOwner();
    machineName = std::string();
    sendEvent.Clear();
    delay = 0.0f;
    realTime = false;
}

// A positive delay only clears the counter here and leaves the sending to OnUpdate.
void SendEvent::OnEnter() {
    _elapsed = 0.0f;
    if (!(delay.GetValue() > 0.0f)) {
        Send();
    }
}

// Unlike Wait's length, the delay is read afresh in every update, so the plan has to watch the
// parameter as well as count the time. If Watch returns false, CountTime is not called.
bool SendEvent::CanSleep(SleepPlan& plan) {
    return plan.Watch(delay) && plan.CountTime(_elapsed, delay.GetValue(), realTime);
}

void SendEvent::OnUpdate() {
    const float frameTime = FrameSeconds(*this, realTime);
    _elapsed += frameTime;
    if (TimeIsUp(_elapsed, delay.GetValue(), frameTime)) {
        Send();
    }
}

// Finishing first means that each early return below, whether for an unset event or a missing
// object, still ends the action.
void SendEvent::Send() {
    Finish();
    if (!sendEvent.IsSet()) {
        return;
    }
    const std::string& event = sendEvent.GetName();
    // This case returns before sceneNode is resolved, so a missing object does not matter when the
    // target is this machine.
    if (target == EventTarget::Self) {
        Fire(event);
        return;
    }
    SceneObject* object = Resolve(sceneNode);
    if (!object) {
        LogWarning("no object to send \"" + event + "\" to");
        return;
    }
    if (target == EventTarget::Machine) {
        StateMachine* machine = FindMachine(*object, machineName.GetValue());
        if (!machine) {
            LogWarning("no state machine on " + object->GetPath() + " to send \"" + event + "\" to");
        }
        Action::SendEvent(machine, event);
        return;
    }
    // Collected first: an event can make a machine destroy or re-parent children while we send.
    std::vector<Ref<StateMachine>> machines;
    const std::string& name = machineName.GetValue();
    // Only direct children are searched, but each may hold several machines: for the name "door",
    // a child with machines "door" and "ai" adds just the first, while an empty name adds both.
    for (SceneObject* child : object->GetChildren()) {
        for (StateMachine* m : child->GetComponents<StateMachine>()) {
            if (name.empty() || m->name == name) {
                machines.emplace_back(m);
            }
        }
    }
    // Each reference is resolved just before its own send, after the earlier receivers have had
    // their event.
    for (const Ref<StateMachine>& m : machines) {
        Action::SendEvent(m.Get(), event);
    }
}

void BroadcastEvent::Reset() {
    sendEvent.Clear();
    excludeSelf = false;
}

// The receivers are collected before the first send, so a machine added to the scene by a handler
// does not get this event.
void BroadcastEvent::OnEnter() {
    Finish();
    if (!sendEvent.IsSet()) {
        return;
    }
    std::vector<Ref<StateMachine>> machines;
    // excludeSelf compares machines, not objects: another machine on the same object still gets
    // the event.
    for (StateMachine* m : GetEngine().GetScene().FindAll<StateMachine>()) {
        if (!(excludeSelf && m == &GetMachine())) {
            machines.emplace_back(m);
        }
    }
    for (const Ref<StateMachine>& m : machines) {
        Action::SendEvent(m.Get(), sendEvent.GetName());
    }
}

void LogText::Reset() {
    text = std::string();
    level = LogLevel::Info;
    everyFrame = false;
}

// The entry writes through OnUpdate, so a one-time line and a repeated one take the same path.
void LogText::OnEnter() {
    OnUpdate();
    if (!everyFrame) {
        Finish();
    }
}

// The text is read once so that both logs get the same line. The level goes only to the engine's
// log.
void LogText::OnUpdate() {
    const std::string line = text.GetValue();
    Log(line);
    GetEngine().GetLog().Write(level, line);
}

// Registered names need not match the class names: LogText is registered as "Log". The _duration
// and _elapsed members are listed as state, apart from the settings.
void RegisterFlowActions(Registry& registry) {
    RegisterAction<Wait>(registry, "Wait")
        .Category("Time")
        .Description("Waits, then finishes and fires finishEvent.")
        .Field("seconds", &Wait::seconds, "How long to wait; 0 or less finishes at entry.")
        .Unit("seconds")
        .Field("secondsMax", &Wait::secondsMax,
               "None: wait exactly seconds. Set: each entry waits a length drawn between seconds and this, from "
               "the engine's random source.")
        .Unit("seconds")
        .Field("realTime", &Wait::realTime, "Count real time, which the time scale does not slow or stop.")
        .Field("finishEvent", &Wait::finishEvent, "Fired when the time is up.")
        .State("_duration", &Wait::_duration)
        .State("_elapsed", &Wait::_elapsed);

    RegisterAction<NextFrameEvent>(registry, "NextFrameEvent")
        .Category("State Machine")
        .Description("Fires an event in the next frame, then finishes.")
        .Required("sendEvent", &NextFrameEvent::sendEvent, "The event.")
        .Fallback("the action only finishes");

    RegisterAction<SendEvent>(registry, "SendEvent")
        .Category("State Machine")
        .Description("Sends an event to this machine, to a machine on an object, or to every machine on the "
                     "children of an object, now or after a delay.")
        .Field("target", &SendEvent::target,
               "Self: this machine. Machine: a machine on sceneNode. ObjectChildren: every machine on the direct "
               "children of sceneNode.")
        .Field("sceneNode", &SendEvent::sceneNode, "The object (for Machine and ObjectChildren).")
        .Field("machineName", &SendEvent::machineName,
               "Machine: its name (empty: the object's first machine). ObjectChildren: only machines of this name "
               "(empty: all).")
        .Required("sendEvent", &SendEvent::sendEvent, "The event to send.")
        .Fallback("nothing is sent")
        .Field("delay", &SendEvent::delay,
               "Send this long after the entry (0: at once); nothing is sent when the state is left earlier.")
        .Unit("seconds")
        .Field("realTime", &SendEvent::realTime, "Count the delay in real time.")
        .State("_elapsed", &SendEvent::_elapsed);

    RegisterAction<BroadcastEvent>(registry, "BroadcastEvent")
        .Category("State Machine")
        .Description("Sends an event to every state machine in the scene.")
        .Required("sendEvent", &BroadcastEvent::sendEvent, "The event to send.")
        .Fallback("nothing is sent")
        .Field("excludeSelf", &BroadcastEvent::excludeSelf, "Do not send it to this machine.");

    RegisterAction<LogText>(registry, "Log")
        .Category("Debug")
        .Description("Writes a line into the engine's log and this machine's log.")
        .Field("text", &LogText::text, "The line.")
        .Field("level", &LogText::level, "Info, Warning or Error.")
        .Field("everyFrame", &LogText::everyFrame, "Write it every frame while the state is active.");
}

} // namespace platform
