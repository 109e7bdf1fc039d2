#pragma once
/// Opens the share dialog for the last screen recording and, once the user has shared the video somewhere,
/// sends the event "shared" to a state machine. Every started instance hears every dialog result; its
/// subscription ends when it is destroyed.

#include "platform/fsm/StateMachine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/ShareResult.h"

namespace game {

class bakReplayKit : public platform::Behaviour {
public:
    /// The event sent after a share.
    static constexpr const char* kSharedEvent = "shared";

    /// Receives "shared"; none: a share sends nothing.
    platform::Ref<platform::StateMachine> StateMachineToReceiveEvent;

    /// Subscribes to the share service's dialog-finished notification.
    void Start() override;
    /// Asks the shared share service to show the dialog for the last screen recording.
    void ShareIt();

private:
    void ShareDialogFinished(const platform::ShareResult& result);
};

} // namespace game
