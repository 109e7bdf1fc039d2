#include "behaviours/bakReplayKit.h"

#include "platform/runtime/Engine.h"
#include "platform/services/ShareService.h"

namespace game {

using platform::ShareService;

void bakReplayKit::Start() {
    // The subscription belongs to this behaviour: it ends when the behaviour is destroyed, so the handler
    // never runs on freed memory.
    ShareService::Shared(GetEngine().GetServices()).DialogFinished().Subscribe(
        *this, [this](const platform::ShareResult& result) { ShareDialogFinished(result); });
}

void bakReplayKit::ShareIt() { ShareService::Shared(GetEngine().GetServices()).ShowShareDialog(); }

void bakReplayKit::ShareDialogFinished(const platform::ShareResult& result) {
    if (!result.WasShared()) {
        return;
    }
    if (platform::StateMachine* machine = StateMachineToReceiveEvent.Get()) {
        machine->SendEvent(kSharedEvent);
    }
}

} // namespace game
