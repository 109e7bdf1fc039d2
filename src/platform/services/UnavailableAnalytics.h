#pragma once
/// An analytics service that is not there: every report answers NotInitialized.

#include "platform/services/Analytics.h"

namespace platform {

class UnavailableAnalytics : public Analytics {
public:
    AnalyticsResult Transaction(const AnalyticsTransaction&) override { return AnalyticsResult::NotInitialized; }
};

} // namespace platform
