/*
 * Describes three actions to the registry, each in one chain of calls that ties text keys to
 * member pointers and help texts. The compiler checks the member pointers, but the keys are plain
 * strings: a mistyped key still compiles, and renaming a member leaves its key as it was. Each
 * Fallback text belongs to the Required field just before it, so the two must stay together when
 * fields are moved.
 */
#include "actions/misc/MiscActions.h"

#include "actions/misc/ActionsUtils.h"
#include "actions/misc/AddFsmFloat.h"
#include "actions/misc/AnalyticsSendTransaction.h"
#include "actions/misc/ApplicationOpenUrl.h"
#include "platform/fsm/RegisterAction.h"

namespace game {

void RegisterMiscActions(platform::Registry& registry) {
    // The last two entries use State instead of Field and carry no help text, because they hold
    // the lookup the action keeps between entries and are not settings.
    platform::RegisterAction<AddFsmFloat>(registry, "AddFsmFloat")
        .Category("StateMachine")
        .Required("sceneNode", &AddFsmFloat::sceneNode, "The scene object that carries the other state machine.")
        .Fallback("nothing is added")
        .Field("machineName", &AddFsmFloat::machineName,
               "Name of the state machine on that object; empty for the object's first state machine.")
        .Required("variableName", &AddFsmFloat::variableName, "Name of the float variable to add to.")
        .Required("addValue", &AddFsmFloat::addValue, "Add this from the target variable.")
        .Fallback("nothing is added")
        .Field("everyFrame", &AddFsmFloat::everyFrame, "Repeat every frame. Useful if the value is changing.")
        .Field("perSecond", &AddFsmFloat::perSecond, "Use with Every Frame only to continue over time")
        .State("goLastFrame", &AddFsmFloat::goLastFrame)
        .State("cachedMachine", &AddFsmFloat::cachedMachine);

    // The fallback text matches OnEnter, which hands the address to the opener without testing it
    // for emptiness.
    platform::RegisterAction<ApplicationOpenUrl>(registry, "ApplicationOpenUrl")
        .Category("Application")
        .Description("Open a Url link in the browser")
        .Required("url", &ApplicationOpenUrl::url, "The address to open.")
        .Fallback("the empty address is passed on")
        .Field("WebWindowTitle", &ApplicationOpenUrl::WebWindowTitle,
               "Name of the browser window to open the address in when the game runs inside a web page.");

    // Receipt and signature are plain fields because a transaction may go without them: OnEnter
    // leaves both out only when both are none, and one set value is enough for both to be copied.
    // The result field is optional too, since the code picks success or failure whether or not it
    // is stored.
    platform::RegisterAction<AnalyticsSendTransaction>(registry, "AnalyticsSendTransaction")
        .Category("Analytics")
        .Description("Tracking Monetization. Requires a price parameter, a currency and an optional Apple iTunes / "
                     "Google Play receipt string.")
        .Required("productId", &AnalyticsSendTransaction::productId, "The Product ID")
        .Required("amount", &AnalyticsSendTransaction::amount, "The amount")
        .Field("receiptPurchaseData", &AnalyticsSendTransaction::receiptPurchaseData,
               "Receipt data (iOS) / receipt ID (android) / for in-app purchases to verify purchases with Apple "
               "iTunes / Google Play. Use null in the absence of receipts.")
        .Field("signature", &AnalyticsSendTransaction::signature,
               "The store's signature of the purchase data (an RSASSA-PKCS1-v1_5 signature on Android). Leave "
               "empty when there is none.")
        .Field("currency", &AnalyticsSendTransaction::currency,
               "The currency's abbreviation from the ISO 4217 list, for example \"USD\".")
        .Section("Result")
        .Field("result", &AnalyticsSendTransaction::result)
        .Field("success", &AnalyticsSendTransaction::success, "Event Sent if execution went OK")
        .Field("failure", &AnalyticsSendTransaction::failure,
               "Event Sent if execution failed. Check result for more infos");
}

} // namespace game
