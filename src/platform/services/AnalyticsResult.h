#pragma once
/// The analytics service's answer to a report (stored by actions as a 32-bit enumeration).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/EnumInfo.h"

namespace platform {

enum class AnalyticsResult : int32_t {
    Ok = 0,
    NotInitialized = 1,  ///< also when no analytics service is available at all
    AnalyticsDisabled = 2,
    TooManyItems = 3,
    SizeLimitReached = 4,
    TooManyRequests = 5,
    InvalidData = 6,
    UnsupportedPlatform = 7,
};

template <>
struct EnumInfo<AnalyticsResult> {
    static const std::vector<std::pair<AnalyticsResult, const char*>>& Values() {
        static const std::vector<std::pair<AnalyticsResult, const char*>> values{
            {AnalyticsResult::Ok, "Ok"},
            {AnalyticsResult::NotInitialized, "NotInitialized"},
            {AnalyticsResult::AnalyticsDisabled, "AnalyticsDisabled"},
            {AnalyticsResult::TooManyItems, "TooManyItems"},
            {AnalyticsResult::SizeLimitReached, "SizeLimitReached"},
            {AnalyticsResult::TooManyRequests, "TooManyRequests"},
            {AnalyticsResult::InvalidData, "InvalidData"},
            {AnalyticsResult::UnsupportedPlatform, "UnsupportedPlatform"},
        };
        return values;
    }
};

} // namespace platform
