/*
 * Copies the action's parameters into one transaction record at state entry, sends it to the
 * analytics service and turns the returned code into a stored result and one event. The action
 * finishes within the same call, so nothing waits for a later frame.
 */
#include "actions/misc/AnalyticsSendTransaction.h"

#include "platform/runtime/Engine.h"
#include "platform/services/Analytics.h"

namespace game {

void AnalyticsSendTransaction::Reset() {
    productId = platform::StringParameter();
    amount = 0.99f;
    receiptPurchaseData.SetNone();
    signature.SetNone();
    currency = std::string("USD");
    result = platform::EnumVariableParameter<platform::AnalyticsResult>();
    success.Clear();
    failure.Clear();
}

void AnalyticsSendTransaction::OnEnter() {
    platform::AnalyticsTransaction t;
    t.productId = productId.GetValue();
    t.amount = platform::Analytics::DecimalAmount(amount.GetValue());
    t.currency = currency.GetValue();
    if (!receiptPurchaseData.IsNone() || !signature.IsNone()) {
        // One of the two left none contributes an empty text.
        t.receipt = receiptPurchaseData.GetValue();
        t.signature = signature.GetValue();
    }
    platform::Analytics* service = GetEngine().GetServices().Find<platform::Analytics>();
    // When no analytics service is found, the code becomes NotInitialized, so the result is still
    // stored and the failure event still fires.
    const platform::AnalyticsResult code =
        service ? service->Transaction(t) : platform::AnalyticsResult::NotInitialized;
    if (!result.IsNone()) {
        result.SetValue(code);
    }
    Fire(code == platform::AnalyticsResult::Ok ? success : failure);
    Finish();
}

} // namespace game
