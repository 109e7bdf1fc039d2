#pragma once
/// A share service that answers when told to: tests call Answer, Cancel or AnswerWithoutList; a demo sets an
/// automatic answer that follows every dialog request after a number of engine frames. It counts the
/// requests it got.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ShareService.h"

namespace platform {

class Engine;

class SimulatedShareService : public ShareService {
public:
    explicit SimulatedShareService(Engine& engine);
    ~SimulatedShareService() override;
    SimulatedShareService(const SimulatedShareService&) = delete;
    SimulatedShareService& operator=(const SimulatedShareService&) = delete;

    /// Makes a simulated service the engine's shared one (keeping the subscriptions of the one it replaces)
    /// and returns it; returns the installed one when it already is simulated.
    static SimulatedShareService& Install(Engine& engine);

    void ShowShareDialog() override;

    /// The dialog closes after sharing to `destinations` (an empty list: the user cancelled).
    void Answer(std::vector<std::string> destinations) { Finish(ShareResult{std::move(destinations)}); }
    void Cancel() { Answer({}); }
    /// The dialog closes with a result that carries no list of destinations.
    void AnswerWithoutList() { Finish(ShareResult{}); }

    /// Every later request is answered with `result` at the `afterFrames`-th end of an engine frame after
    /// the request (1 or less: the end of the frame the request came in).
    void SetAutoAnswer(ShareResult result, int32_t afterFrames);
    void ClearAutoAnswer() { autoAnswer_.reset(); }

    int32_t GetRequestCount() const { return requestCount_; }

private:
    struct Pending {
        ShareResult result;
        int32_t framesLeft = 0;
    };
    void OnFrameEnd();

    Engine* engine_;
    int frameListener_ = 0;
    int32_t requestCount_ = 0;
    std::optional<ShareResult> autoAnswer_;
    int32_t autoAnswerFrames_ = 0;
    std::vector<Pending> pending_;
};

} // namespace platform
