/*
 * Runs the action inside a small state machine and judges it from outside: by the state the
 * machine moves to, by the code variable, and by the transaction that a recording service was
 * handed. Scene builds the text around the parameters under test, and MiscScene loads it. The
 * service goes in after loading and before the first frame, because the action looks for it while
 * that frame runs.
 */
#include "actions/misc/AnalyticsSendTransaction.h"

#include "MiscScene.h"

using misctest::MiscScene;
using misctest::RecordingAnalytics;
using platform::AnalyticsResult;

namespace {

// params is pasted in as the last members of the action object, right after a comma, so an empty
// string would make the JSON invalid. code starts at -1, a value that reveals whether the action
// wrote to it.
std::string Scene(const std::string& params) {
    return R"({"objects": [{"name": "Shop", "components": [{"type": "StateMachine",
      "variables": {"code": {"type": "enum", "value": -1}},
      "states": [{"name": "Buy", "actions": [{"type": "AnalyticsSendTransaction", "productId": "gems100",
                  "success": "OK", "failure": "FAIL", )" + params + R"(}],
                  "transitions": {"OK": "Bought", "FAIL": "Failed"}},
                 {"name": "Bought"}, {"name": "Failed"}]}]}]})";
}

} // namespace

TEST(AnalyticsSendTransaction, BranchesOnTheServicesAnswerAndStoresIt) {
    struct Case {
        const char* params;
        bool service;
        AnalyticsResult answer;
        const char* state;
        int32_t code;
    };
    const Case cases[] = {
        {R"("result": {"var": "code"})", true, AnalyticsResult::Ok, "Bought", 0},
        {R"("result": {"var": "code"})", true, AnalyticsResult::TooManyRequests, "Failed", 5},
        {R"("result": {"var": "code"})", false, AnalyticsResult::Ok, "Failed", 1},
        {R"("result": null)", true, AnalyticsResult::InvalidData, "Failed", -1},
    };
    for (const Case& c : cases) {
        MiscScene s(Scene(c.params));
        // The row with service false installs nothing here, so its answer is not used; the action
        // must then take the FAIL branch and store 1.
        if (c.service) {
            auto recording = std::make_unique<RecordingAnalytics>();
            recording->answer = c.answer;
            s.engine.GetServices().Set<platform::Analytics>(std::move(recording));
        }
        s.Frames(1);
        EXPECT_EQ(s.Machine("Shop").GetActiveStateName(), c.state) << c.params;
        EXPECT_EQ(s.Machine("Shop").GetVariables().Find("code")->GetInt(), c.code) << c.params;
    }
}

TEST(AnalyticsSendTransaction, ReportsReceiptAndSignatureOnlyWhenOneIsSet) {
    struct Case {
        const char* params;
        // nullopt and an empty string mean different things: with neither parameter set both
        // fields stay absent, but a signature alone makes the receipt present and blank.
        std::optional<std::string> receipt, signature;
    };
    const Case cases[] = {
        {R"("currency": "EUR")", std::nullopt, std::nullopt},
        {R"("currency": "EUR", "signature": "sig")", std::string(), std::string("sig")},
        {R"("currency": "EUR", "receiptPurchaseData": "r", "signature": null)", std::string("r"), std::string()},
    };
    for (const Case& c : cases) {
        MiscScene s(Scene(c.params));
        auto& a = static_cast<RecordingAnalytics&>(
            s.engine.GetServices().Set<platform::Analytics>(std::make_unique<RecordingAnalytics>()));
        s.Frames(1);
        // A fatal check, since reading reports[0] from an empty list would be undefined.
        ASSERT_EQ(a.reports.size(), 1u);
        const auto& t = a.reports[0];
        EXPECT_EQ(t.productId, "gems100");
        // Simply widening the float would give about 0.9900000095 and fail this exact comparison.
        EXPECT_EQ(t.amount, 0.99);  // the float 0.99 arrives as the decimal 0.99
        EXPECT_EQ(t.currency, "EUR");
        EXPECT_EQ(t.receipt, c.receipt) << c.params;
        EXPECT_EQ(t.signature, c.signature) << c.params;
    }
}
