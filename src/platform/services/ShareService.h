#pragma once
/// The screen-recording share service: shows the share dialog for the last screen recording and tells every
/// subscriber when the dialog has closed, with the destinations the video went to. One shared instance per
/// engine (ShareService::Shared); its DialogFinished notification is common to every user of the class.
/// This platform has no share dialog: the base service does nothing when asked and no result ever arrives.
/// SimulatedShareService answers for tests and demos.

#include "platform/services/Notification.h"
#include "platform/services/ShareResult.h"

namespace platform {

class Services;

class ShareService {
public:
    virtual ~ShareService() = default;

    /// The share service among `services`, created on first use (the platform's own, which never answers).
    static ShareService& Shared(Services& services);

    /// Asks for the share dialog of the last screen recording. The answer, if any, comes later through
    /// DialogFinished.
    virtual void ShowShareDialog() {}

    /// Sent when the share dialog closes.
    Notification<ShareResult>& DialogFinished() { return dialogFinished_; }

protected:
    void Finish(const ShareResult& result) { dialogFinished_.Send(result); }

private:
    Notification<ShareResult> dialogFinished_;
};

} // namespace platform
