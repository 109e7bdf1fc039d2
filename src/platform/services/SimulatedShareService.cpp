/*
 * Stands in for a real share dialog. ShowShareDialog only queues a copy of the automatic answer,
 * if one is set, and the frame listener registered in the constructor counts the queue down until
 * Finish reports each answer. With no automatic answer, a request stays open until a caller
 * answers it by hand.
 */
#include "platform/services/SimulatedShareService.h"

#include <memory>

#include "platform/runtime/Engine.h"

namespace platform {

SimulatedShareService::SimulatedShareService(Engine& engine) : engine_(&engine) {
    frameListener_ = engine.AddFrameListener([this](Engine&) { OnFrameEnd(); });
}

// The listener captures `this`, so it must go before the object does; the engine has to outlive
// the service.
SimulatedShareService::~SimulatedShareService() { engine_->RemoveFrameListener(frameListener_); }

SimulatedShareService& SimulatedShareService::Install(Engine& engine) {
    Services& services = engine.GetServices();
    ShareService* current = services.Find<ShareService>();
    if (auto* simulated = dynamic_cast<SimulatedShareService*>(current)) {
        return *simulated;
    }
    auto simulated = std::make_unique<SimulatedShareService>(engine);
    // Subscriptions move over before Set puts the new service in the old one's place.
    if (current) {
        simulated->DialogFinished().TakeFrom(current->DialogFinished());
    }
    SimulatedShareService& ref = *simulated;
    services.Set<ShareService>(std::move(simulated));
    return ref;
}

void SimulatedShareService::ShowShareDialog() {
    ++requestCount_;
    if (autoAnswer_) {
        pending_.push_back({*autoAnswer_, autoAnswerFrames_});
    }
}

void SimulatedShareService::SetAutoAnswer(ShareResult result, int32_t afterFrames) {
    autoAnswer_ = std::move(result);
    // With 3, a request counts 3, 2, 1 and is answered at the third frame end.
    autoAnswerFrames_ = afterFrames > 1 ? afterFrames : 1;
}

void SimulatedShareService::OnFrameEnd() {
    // Due answers are collected first: a subscriber called by Finish may request again, which
    // appends to `pending_` and would invalidate the iterator.
    std::vector<ShareResult> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->result));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const ShareResult& r : due) {
        Finish(r);
    }
}

} // namespace platform
