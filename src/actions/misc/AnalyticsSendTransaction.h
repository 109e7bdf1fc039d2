#pragma once
/// Reports a purchase to the analytics service, stores the result code and branches on it.

#include "platform/fsm/Action.h"
#include "platform/services/AnalyticsResult.h"

namespace game {

class AnalyticsSendTransaction : public platform::Action {
public:
    platform::StringParameter productId;
    platform::FloatParameter amount;
    platform::StringParameter receiptPurchaseData;
    platform::StringParameter signature;
    platform::StringParameter currency;
    platform::EnumVariableParameter<platform::AnalyticsResult> result;
    platform::EventParameter success;
    platform::EventParameter failure;

    void Reset() override;
    void OnEnter() override;
};

} // namespace game
