#pragma once
/// Analytics kept on this machine: each transaction is appended as one JSON line to
/// "analytics.jsonl" in the settings folder. Answers Ok, or NotInitialized when the line cannot be written.

#include <string>

#include "platform/services/Analytics.h"

namespace platform {

class LocalAnalytics : public Analytics {
public:
    /// `file`: where the lines go; empty for the settings folder's "analytics.jsonl".
    explicit LocalAnalytics(std::string file = {}) : file_(std::move(file)) {}

    AnalyticsResult Transaction(const AnalyticsTransaction& transaction) override;
    /// The file lines are appended to.
    std::string GetFile() const;

private:
    std::string file_;
};

} // namespace platform
