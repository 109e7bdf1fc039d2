/*
 * Tests an action that adds an amount to a float variable held by a state machine on another
 * object. Scene() and Bank() build the scene as JSON text, MiscScene loads it and runs frames, and
 * the checks read back the target variable, the driver's active state and the warnings. Two logs
 * matter: the engine's, read through Warnings(), and the driver machine's own, read through
 * MachineLog(). The cases go from single and repeated additions through the look-up of machine and
 * variable to targets that are missing or destroyed.
 */
#include "actions/misc/AddFsmFloat.h"

#include "MiscScene.h"

using misctest::MiscScene;
using Texts = std::vector<std::string>;

namespace {

/// A target object "Bank" with the given machines, and a driver object whose machine holds one AddFsmFloat
/// (its parameters as JSON members) followed by a FINISHED transition into "Done".
std::string Scene(const std::string& bankMachines, const std::string& params, const std::string& extraVars = "") {
    // `bankMachines` may be empty, which leaves Bank without a machine. `params` must hold at
    // least one member because a comma precedes it, and `extraVars` must start with a comma when
    // given.
    return R"({"objects": [
      {"name": "Bank", "components": [)" + bankMachines + R"(]},
      {"name": "Driver", "components": [{"type": "StateMachine", "name": "Driver",
        "variables": {"which": {"type": "string", "value": ""})" + extraVars + R"(},
        "states": [{"name": "Add", "actions": [{"type": "AddFsmFloat", )" + params + R"(}],
                    "transitions": {"FINISHED": "Done"}},
                   {"name": "Done"}]}]}]})";
}

std::string Bank(const std::string& name, float value) {
    // std::to_string writes a fixed six decimals, so 10 becomes 10.000000, which is still a valid
    // JSON number.
    return R"({"type": "StateMachine", "name": ")" + name + R"(", "variables": {"coins": {"type": "float", "value": )" +
           std::to_string(value) + "}}}";
}

} // namespace

TEST(AddFsmFloat, AddsOnceAtEntryAndFinishes) {
    MiscScene s(Scene(Bank("Bank", 10), R"("sceneNode": "Bank", "variableName": "coins", "addValue": 2.5)"));
    s.Frames(1);
    EXPECT_EQ(s.Float("Bank", "coins"), 12.5f);
    EXPECT_EQ(s.Machine("Driver").GetActiveStateName(), "Done");
    // The further frames run in Done and must not add again: 10 + 2.5 stays 12.5.
    s.Frames(3);
    EXPECT_EQ(s.Float("Bank", "coins"), 12.5f);
    EXPECT_TRUE(s.Warnings().empty());
}

TEST(AddFsmFloat, EveryFramePerSecondGrowsAtTheRatePerSecond) {
    MiscScene s(Scene(Bank("Bank", 10),
                      R"("sceneNode": "Bank", "variableName": "coins", "addValue": 2.5, "everyFrame": true,
                         "perSecond": true)"));
    // The expected value is built up by the same float additions as the action makes, so each
    // frame can be compared exactly; one multiplication at the end could round differently.
    float expected = 10.0f;
    for (int frame = 0; frame < 60; ++frame) {
        s.Frames(1);
        expected += 2.5f * s.engine.GetTime().GetDeltaTime();  // the first addition comes at entry
        ASSERT_EQ(s.Float("Bank", "coins"), expected) << "frame " << frame;
    }
    // Sixty frames at the default frame time make up one second, so the total growth is the rate
    // itself, 2.5.
    EXPECT_NEAR(s.Float("Bank", "coins"), 12.5f, 1e-4f);
    EXPECT_EQ(s.Machine("Driver").GetActiveStateName(), "Add");
}

// One frame of 0.25 seconds scales the amount to 2.5 * 0.25 = 0.625. The other three frames add
// nothing because the action has finished.
TEST(AddFsmFloat, PerSecondWithoutEveryFrameAddsOnceScaledByTheEntryFrame) {
    MiscScene s(Scene(Bank("Bank", 10), R"("sceneNode": "Bank", "variableName": "coins", "addValue": 2.5,
                                           "perSecond": true)"),
                0.25f);
    s.Frames(4);
    EXPECT_EQ(s.Float("Bank", "coins"), 10.625f);
}

TEST(AddFsmFloat, LooksUpMachinesByNameWithTheirFallbacks) {
    struct Case {
        const char* machineName;
        float first, second;
        Texts engineWarnings;
    };
    // An empty name takes the first machine silently, a known name takes that machine, and an
    // unknown name warns but still falls back to the first, which grows from 10 to 11.
    const Case cases[] = {
        {"", 11, 20, {}},
        {"Second", 10, 21, {}},
        {"Nope", 11, 20, {"Could not find FSM: Nope"}},
    };
    for (const Case& c : cases) {
        MiscScene s(Scene(Bank("First", 10) + "," + Bank("Second", 20),
                          std::string(R"("sceneNode": "Bank", "variableName": "coins", "addValue": 1, "machineName": ")") +
                              c.machineName + "\""));
        s.Frames(1);
        EXPECT_EQ(s.Float("Bank", "coins", 0), c.first) << c.machineName;
        EXPECT_EQ(s.Float("Bank", "coins", 1), c.second) << c.machineName;
        EXPECT_EQ(s.Warnings(), c.engineWarnings) << c.machineName;
        // The warning about an unknown name comes from the look-up, not from the action, so the
        // driver's own log stays empty.
        EXPECT_TRUE(s.MachineLog("Driver").empty());
    }
}

// With no machine to fall back to, the action itself warns, in both logs. A non-empty name adds
// the look-up's own warning to the engine log, without the prefix.
TEST(AddFsmFloat, ObjectWithoutMachineWarnsThroughTheActionAndTheLookUp) {
    for (const std::string name : {"", "Bank"}) {
        MiscScene s(Scene("", R"("sceneNode": "Bank", "variableName": "coins", "addValue": 1, "machineName": ")" + name +
                                  "\""));
        s.Frames(1);
        EXPECT_EQ(s.MachineLog("Driver"), Texts{"Could not find FSM: " + name});
        Texts expected{"Driver/Driver : Add : AddFsmFloat : Could not find FSM: " + name};
        if (!name.empty()) {
            // Goes to the front because the look-up warns before the action does.
            expected.insert(expected.begin(), "Could not find FSM: " + name);
        }
        EXPECT_EQ(s.Warnings(), expected);
    }
}

TEST(AddFsmFloat, ActionWarningStaysOutOfTheMachineLogWhileLoggingIsOff) {
    std::string text = Scene("", R"("sceneNode": "Bank", "variableName": "coins", "addValue": 1)");
    // Must match the text in Scene() exactly: if it is not found, replace() gets npos as its
    // position and throws.
    const std::string key = R"("type": "StateMachine", "name": "Driver",)";
    text.replace(text.find(key), key.size(), key + R"( "enableLogging": false,)");
    MiscScene s(text);
    s.Frames(1);
    EXPECT_TRUE(s.MachineLog("Driver").empty());
}

// The misspelt name must not create a variable on the machine, and the existing one must keep its
// 10.
TEST(AddFsmFloat, MissingVariableWarnsAndChangesNothing) {
    MiscScene s(Scene(Bank("Bank", 10), R"("sceneNode": "Bank", "variableName": "gems", "addValue": 1)"));
    s.Frames(1);
    EXPECT_EQ(s.Warnings(), Texts{"Missing Variable: gems"});
    EXPECT_EQ(s.Float("Bank", "coins"), 10.0f);
    EXPECT_EQ(s.Machine("Bank").GetVariables().Find("gems"), nullptr);
}

TEST(AddFsmFloat, FallsBackToAGlobalFloatVariable) {
    std::string text = Scene(Bank("Bank", 10), R"("sceneNode": "Bank", "variableName": "total", "addValue": 4)");
    // Position 1 is just after the opening brace of the scene text, so the new member needs a
    // comma at its end.
    text.insert(1, R"("globalVariables": {"total": {"type": "float", "value": 1}},)");
    MiscScene s(text);
    s.Frames(1);
    // The machine on Bank has no "total", so the addition reaches the global one: 1 + 4 = 5.
    EXPECT_EQ(platform::GlobalVariables::Of(s.engine).GetStore().Find("total")->GetFloat(), 5.0f);
}

// An empty target is accepted silently, unlike a target without a machine, which warns.
TEST(AddFsmFloat, NoTargetObjectDoesNothingAndLogsNothing) {
    MiscScene s(Scene(Bank("Bank", 10), R"("sceneNode": {"var": "target"}, "variableName": "coins", "addValue": 1)",
                      R"(, "target": {"type": "sceneObject", "value": null})"));
    s.Frames(1);
    EXPECT_EQ(s.Float("Bank", "coins"), 10.0f);
    EXPECT_TRUE(s.Warnings().empty());
    EXPECT_TRUE(s.MachineLog("Driver").empty());
}

// The amount is 0, so no value could show whether the action ran. The missing variable "gems"
// does: its warning appears only if the look-up is made even for a zero amount.
TEST(AddFsmFloat, NoneAmountStillLooksUpAndAddsZero) {
    MiscScene s(Scene(Bank("Bank", 10), R"("sceneNode": "Bank", "variableName": "gems", "addValue": {"var": "amount"})",
                      R"(, "amount": {"type": "float", "value": 0})"));
    s.Frames(1);
    EXPECT_EQ(s.Warnings(), Texts{"Missing Variable: gems"});
}

// The empty name picks First, which reaches 12 after two frames. Changing the name while the
// target object stays the same has no effect, so First goes on to 14 and Second keeps its 20.
TEST(AddFsmFloat, KeepsTheFirstMachineFoundWhileTheTargetStaysTheSame) {
    MiscScene s(Scene(Bank("First", 10) + "," + Bank("Second", 20),
                      R"("sceneNode": "Bank", "variableName": "coins", "addValue": 1, "everyFrame": true,
                         "machineName": {"var": "which"})"));
    s.Frames(2);
    s.Machine("Driver").GetVariables().Find("which")->SetString("Second");
    s.Frames(2);
    EXPECT_EQ(s.Float("Bank", "coins", 0), 14.0f);
    EXPECT_EQ(s.Float("Bank", "coins", 1), 20.0f);
}

TEST(AddFsmFloat, DestroyedKeptMachineWarnsOnEveryAddition) {
    MiscScene s(Scene(Bank("First", 10) + "," + Bank("Second", 20),
                      R"("sceneNode": "Bank", "variableName": "coins", "addValue": 1, "everyFrame": true)"));
    s.Frames(1);
    // Removes the machine that the action has kept since its entry. The action does not move on to
    // Second but warns once in each of the three frames, with an empty name after the colon.
    s.engine.GetScene().Destroy(&s.Machine("Bank", 0));
    s.Frames(3);
    EXPECT_EQ(s.MachineLog("Driver"), (Texts{"Could not find FSM: ", "Could not find FSM: ", "Could not find FSM: "}));
    EXPECT_EQ(s.Float("Bank", "coins", 0), 20.0f);  // the remaining machine is the second one, untouched
}
