#pragma once
/// The analytics service: records purchase transactions and answers with a result code. Actions reach it
/// through the engine's services; when none is installed they count it as not available (code 1).

#include <optional>
#include <string>

#include "platform/services/AnalyticsResult.h"

namespace platform {

struct AnalyticsTransaction {
    std::string productId;
    /// The price as a decimal number: the float's 7 significant digits (0.99f arrives as 0.99).
    double amount = 0.0;
    std::string currency;
    std::optional<std::string> receipt;    ///< none when the report carries no receipt
    std::optional<std::string> signature;  ///< none when the report carries no signature
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual AnalyticsResult Transaction(const AnalyticsTransaction& transaction) = 0;

    /// The decimal number a float amount stands for (its 7-significant-digit form); non-finite gives 0.
    static double DecimalAmount(float amount);
};

} // namespace platform
