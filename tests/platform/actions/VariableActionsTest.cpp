// Variable actions: the per-kind family, random values from the engine's source, text formatting, UI text.
#include "ActionRig.h"

#include "platform/actions/variables/VariableActions.h"
#include "platform/render/UIText.h"

using namespace actiontest;
using namespace platform;

namespace {

// A machine that runs `actions` in one state and then logs `report` (a StringFormat over `vars`).
std::string Calc(const std::string& variables, const std::string& actions, const std::string& format,
                 const std::string& vars) {
    // The text of `variables` loses its last character and gets the "out" variable plus a new
    // brace, so it must end exactly in "}" and declare at least one variable: "{}" would become
    // "{, ...". Report is a separate state entered on FINISHED, so the formatting sees what the
    // actions of Do left behind.
    return "[" + Machine("A", R"([{"name": "Do", "actions": )" + actions + R"(, "transitions": {"FINISHED": "Report"}},
      {"name": "Report", "actions": [
        {"type": "StringFormat", "format": ")" + format + R"(", "variables": )" + vars + R"(, "storeResult": {"var": "out"}},
        {"type": "Log", "text": {"var": "out"}}]}])",
                         variables.substr(0, variables.size() - 1) + R"(, "out": {"type": "string"}})") + "]";
}

} // namespace

// The actions run in list order on shared variables. f goes 1.5 + 2 = 3.5, then 35, then is
// clamped to 30. i goes 3 * -4 = -12, then is clamped to -10. b starts false and flips to true. s
// copies "out" before Report has filled it, which is why the brackets in the result are empty.
TEST(VariableActions, SetAddMultiplyClampAndFlipChangeTheBoundVariables) {
    Rig r(Calc(R"({"f": {"type": "float", "value": 1.5}, "i": {"type": "int", "value": 3}, "b": {"type": "bool"},
                   "v": {"type": "vector2"}, "s": {"type": "string"}})",
               R"([{"type": "AddFloat", "variable": {"var": "f"}, "add": 2},
                   {"type": "MultiplyFloat", "variable": {"var": "f"}, "multiplyBy": 10},
                   {"type": "ClampFloat", "variable": {"var": "f"}, "maxValue": 30},
                   {"type": "MultiplyInt", "variable": {"var": "i"}, "multiplyBy": -4},
                   {"type": "ClampInt", "variable": {"var": "i"}, "minValue": -10, "maxValue": 0},
                   {"type": "BoolFlip", "variable": {"var": "b"}},
                   {"type": "SetVector2", "variable": {"var": "v"}, "value": [0.5, -2]},
                   {"type": "SetString", "variable": {"var": "s"}, "value": {"var": "out"}}])",
               "{0} {1} {2} {3} [{4}] {0:F2} {1:D3}",
               R"([{"var": "f"}, {"var": "i"}, {"var": "b"}, {"var": "v"}, {"var": "s"}])"));
    // The leading 1 is the frame of the log line: Do finishes and Report runs within the first
    // frame, and the second frame must add nothing. D3 pads the digits and leaves the sign out of
    // the count, so -10 becomes -010.
    EXPECT_EQ(r.Run(2), (Trace{"1 30 -10 true (0.5, -2) [] 30.00 -010"}));
}

TEST(VariableActions, AddPerSecondEveryFrameIsARate) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "AddFloat", "variable": {"var": "f"}, "add": 2, "perSecond": true, "everyFrame": true}]}])",
                        R"({"f": {"type": "float"}})") + "]");
    r.Run(3);  // entry and two more frames of 0.25 s
    // Each of the three frames adds 2 * 0.25 = 0.5, which makes 1.5; without perSecond the sum
    // would be 6. These values are exact in binary, so a plain equality holds.
    EXPECT_EQ(r.MachineOf("A").GetVariables().Find("f")->GetFloat(), 1.5f);
}

TEST(VariableActions, CompareFiresTheEventOfTheOutcome) {
    struct Case {
        const char* action;
        // Both operands are raw JSON pasted into the scene, so strings bring their own quotes and
        // vectors their brackets.
        const char* value;
        const char* compareTo;
        // One word serves as event name, target state and logged text, so the trace shows directly
        // which event fired. The 2.0001 row also requires that a difference of 0.0001 is not taken
        // for equality.
        const char* expected;
    } cases[] = {
        {"FloatCompare", "1", "2", "lessThan"},
        {"FloatCompare", "2.0001", "2", "greaterThan"},
        {"IntCompare", "7", "7", "equal"},
        {"StringCompare", "\"a\"", "\"b\"", "notEqual"},
        {"Vector3Compare", "[1, 2, 3]", "[1, 2, 3]", "equal"},
        {"SceneObjectCompare", "\"A\"", "\"A\"", "equal"},
        {"BoolCompare", "true", "false", "notEqual"},
    };
    for (const Case& c : cases) {
        // A find result of 0 means the type name starts with that word. Float and Int comparisons
        // have three outcomes, while the other kinds know only equal and notEqual.
        const bool ordered = std::string(c.action).find("Float") == 0 || std::string(c.action).find("Int") == 0;
        // The same fragment is used twice: as the action's event parameters and as the state's
        // transitions, where it maps each event to the state of the same name.
        const std::string events = ordered ? R"("equal": "equal", "lessThan": "lessThan", "greaterThan": "greaterThan")"
                                           : R"("equal": "equal", "notEqual": "notEqual")";
        Rig r("[" + Machine("A", std::string(R"([{"name": "S", "actions": [{"type": ")") + c.action +
                                     R"(", "value": )" + c.value + R"(, "compareTo": )" + c.compareTo + ", " + events +
                                     "}], \"transitions\": {" + events + R"(}},
          {"name": "equal", "actions": [{"type": "Log", "text": "equal"}]},
          {"name": "notEqual", "actions": [{"type": "Log", "text": "notEqual"}]},
          {"name": "lessThan", "actions": [{"type": "Log", "text": "lessThan"}]},
          {"name": "greaterThan", "actions": [{"type": "Log", "text": "greaterThan"}]}])") + "]");
        EXPECT_EQ(r.Run(1), (Trace{std::string("1 ") + c.expected})) << c.action;
    }
}

TEST(VariableActions, EveryFrameCompareFollowsTheVariableAndSwitchesPickTheFirstMatchingCase) {
    // AddInt stands before IntCompare, so the comparison sees the value of the current frame and
    // THREE fires in frame 3 rather than one frame later. Switch, Float and End are then all
    // entered within that same frame, hence "3 end", and the fourth frame logs nothing more. In
    // the Float state, 5 matches neither 0.25 nor 1, so noMatch sends NONE, the only way on to
    // End.
    Rig r("[" + Machine("A", R"([
      {"name": "Count", "actions": [
        {"type": "AddInt", "variable": {"var": "n"}, "add": 1, "everyFrame": true},
        {"type": "IntCompare", "value": {"var": "n"}, "compareTo": 3, "equal": "THREE", "everyFrame": true}],
       "transitions": {"THREE": "Switch"}},
      {"name": "Switch", "actions": [
        {"type": "IntSwitch", "value": {"var": "n"}, "cases": [1, 3, 3], "sendEvent": ["ONE", "FIRST_THREE", "SECOND_THREE"]},
        {"type": "FloatSwitch", "value": 0.5, "cases": [0.25, 1, 2], "sendEvent": ["LOW", "MID", "HIGH"]}],
       "transitions": {"FIRST_THREE": "Float", "ONE": "Float", "SECOND_THREE": "Float"}},
      {"name": "Float", "actions": [
        {"type": "FloatSwitch", "value": 5, "cases": [0.25, 1], "sendEvent": ["LOW", "MID"], "noMatch": "NONE"}],
       "transitions": {"NONE": "End"}},
      {"name": "End", "actions": [{"type": "Log", "text": "end"}]}])",
                        R"({"n": {"type": "int"}})") + "]");
    // n is 1 at entry, 2 and 3 in the next frames; the switch then leaves at its first matching case.
    EXPECT_EQ(r.Run(4), (Trace{"3 end"}));
}

TEST(VariableActions, RandomValuesComeFromTheSeededEngineSourceAndStayInRange) {
    const std::string objects = Calc(R"({"f": {"type": "float"}, "i": {"type": "int"}})",
                                     R"([{"type": "RandomFloat", "variable": {"var": "f"}, "minValue": -1, "maxValue": 1},
                                         {"type": "RandomInt", "variable": {"var": "i"}, "minValue": 1, "maxValue": 6}])",
                                     "{0} {1}", R"([{"var": "f"}, {"var": "i"}])");
    // Pinned: the generator is our own, so every build and library gives these.
    EXPECT_EQ(Rig(objects).Run(1), (Trace{"1 0.133123 5"}));
    // Two separate rigs with the same seed must give the same trace.
    EXPECT_EQ(Rig(objects, R"("randomSeed": 12345)").Run(1), Rig(objects, R"("randomSeed": 12345)").Run(1));
    // The exponent form 1.2345e4 is the whole number 12345, so it has to be accepted as the same
    // seed.
    EXPECT_EQ(Rig(objects, R"("randomSeed": 1.2345e4)").Run(1), Rig(objects, R"("randomSeed": 12345)").Run(1));
    Engine e;
    e.GetRandom().SetSeed(3);
    for (int n = 0; n < 1000; ++n) {
        // RangeInclusive may return both of its ends, while Range below leaves out its upper end.
        // The draws alternate on one source, and the fixed seed makes a failure repeat in the same
        // way.
        const int32_t v = e.GetRandom().RangeInclusive(-2, 2);
        ASSERT_TRUE(v >= -2 && v <= 2) << v;
        const float f = e.GetRandom().Range(0.5f, 0.75f);
        ASSERT_TRUE(f >= 0.5f && f < 0.75f) << f;
    }
}

TEST(VariableActions, StringFormatFillsPlaceholdersAndReportsBadOnes) {
    Variable f("f", VariableKind::Float), i("i", VariableKind::Int), c("c", VariableKind::Color),
        o("o", VariableKind::SceneObject);
    f.SetFloat(1.0f / 3.0f);
    i.SetInt(42);
    c.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    // The position in this list is the placeholder number: {0} is the float, {1} the int, {2} the
    // color and {3} the scene object, which is left unset and so prints as null.
    const std::vector<const Variable*> vars{&f, &i, &c, &o};
    // On an error, `text` is what was written before the bad placeholder: "x{4}" leaves "x". F
    // accepts ints as well, so {1:F1} gives 42.0, but D refuses a float. In the last row the two
    // bytes \xc3\xa9 are one character, which puts the open brace at character 7 although it is
    // the eighth byte.
    struct Case {
        const char* format;
        const char* text;
        const char* error;
    } cases[] = {
        {"Score: {1}", "Score: 42", ""},
        {"{0} {0:F2} {1:D5} {1:F1}", "0.3333333 0.33 00042 42.0", ""},
        {"{2} {3} {{literal}}", "RGBA(1, 0.5, 0, 1) null {literal}", ""},
        {"x{4}", "x", "placeholder {4} has no variable (4 given)"},
        {"{0:D2}", "", "{0:D2}: D is for int variables, \"f\" is float"},
        {"{a}", "", "bad placeholder \"{a}\": expected {N}, {N:F<decimals>} or {N:D<digits>}"},
        // Places are counted in characters from 1, as a reader counts them.
        {"{0", "", "the placeholder at character 1 has no closing \"}\""},
        {"a}b", "a", "a lone \"}\" at character 2 (write \"}}\" for one)"},
        {"\xc3\xa9 {1} {", "\xc3\xa9 42 ", "the placeholder at character 7 has no closing \"}\""},
    };
    for (const Case& k : cases) {
        std::string out;
        EXPECT_EQ(StringFormat::Apply(k.format, vars, out), k.error) << k.format;
        EXPECT_EQ(out, k.text) << k.format;
    }
}

TEST(VariableActions, StringFormatNamesAnObjectVariableByItsSceneObject) {
    Rig r(R"([{"name": "Hud", "components": [{"type": "UIText"}]}])");
    SceneObject& hud = r.Object("Hud");
    // A component is named by the scene object it sits on, so the UIText and its owner give the
    // same text. A null object is valid input and reports no error.
    struct Case {
        const char* label;
        Object* value;
        const char* text;
    } cases[] = {
        {"scene object", &hud, "on Hud"},
        {"component", hud.GetComponent<UIText>(), "on Hud"},
        {"empty", nullptr, "on null"},
    };
    for (const Case& k : cases) {
        Variable o("o", VariableKind::Object);
        o.SetObject(k.value);
        std::string out;
        EXPECT_EQ(StringFormat::Apply("on {0}", {&o}, out), "") << k.label;
        EXPECT_EQ(out, k.text) << k.label;
    }
}

TEST(VariableActions, SetTextWritesIntoTheUIText) {
    // StringFormat must stand before SetText, which reads `line` in the same state. D6 pads 1200
    // to 001200. The object Bare runs the same action without a UIText to write to.
    Rig r(R"([{"name": "Hud", "components": [{"type": "UIText"}, {"type": "StateMachine", "name": "M",
        "variables": {"score": {"type": "int", "value": 1200}, "line": {"type": "string"}},
        "states": [{"name": "S", "actions": [
          {"type": "StringFormat", "format": "SCORE {0:D6}", "variables": [{"var": "score"}], "storeResult": {"var": "line"}},
          {"type": "SetText", "text": {"var": "line"}}]}]}]},
      {"name": "Bare", "components": [{"type": "StateMachine", "name": "M", "states": [
          {"name": "S", "actions": [{"type": "SetText", "text": "lost"}]}]}]}])");
    // SetText without a target does not stop the machine silently: it logs one warning that names
    // the object, machine, state and action. The Hud machine must add no line of its own.
    EXPECT_EQ(r.Run(1), (Trace{"1 W: Bare/M : S : SetText : no UIText on Bare"}));
    EXPECT_EQ(r.Object("Hud").GetComponent<UIText>()->text, "SCORE 001200");
}

TEST(VariableActions, EveryKindWithParametersGetsItsSetCompareAndSwitch) {
    Registry registry;
    app::RegisterAllTypes(registry);
    for (size_t k = 0; k < kVariableKindCount; ++k) {
        std::string name = VariableKindName(static_cast<VariableKind>(k));
        // Action names carry the kind with a capital first letter, so float leads to SetFloat,
        // FloatCompare and FloatSwitch.
        name[0] = static_cast<char>(std::toupper(name[0]));
        // Enum is the one kind for which these three actions must be absent. A kind added later is
        // covered by the loop and needs its three actions for the test to pass.
        const bool expected = static_cast<VariableKind>(k) != VariableKind::Enum;
        for (const std::string& action : {"Set" + name, name + "Compare", name + "Switch"}) {
            EXPECT_EQ(registry.Find(action) != nullptr, expected) << action;
        }
    }
    for (const char* numberOnly : {"AddFloat", "AddInt", "MultiplyInt", "ClampFloat", "RandomInt"}) {
        EXPECT_NE(registry.Find(numberOnly), nullptr) << numberOnly;
    }
    // Arithmetic belongs to number kinds only, so strings get Set, Compare and Switch but no Add.
    EXPECT_EQ(registry.Find("AddString"), nullptr);
}

// A case without its event would match and fire nothing, not even noMatch: refused at load, either way round.
TEST(VariableActions, ASwitchNeedsOneEventPerCase) {
    // The two bad rows miss by one in each direction and also check singular and plural in the
    // message. The last row has neither cases nor events, which counts as a match of zero to zero
    // and loads.
    struct Case {
        const char* action;
        const char* problem;  // "" when it loads
    } cases[] = {
        {R"({"type": "IntSwitch", "value": 2, "cases": [1, 2], "sendEvent": ["X"], "noMatch": "N"})",
         "1 event for 2 cases: give one event per case, in the same order"},
        {R"({"type": "StringSwitch", "value": "a", "cases": ["a"], "sendEvent": ["X", "Y"]})",
         "2 events for 1 case: give one event per case, in the same order"},
        {R"({"type": "FloatSwitch", "value": 0.5, "cases": [1], "sendEvent": ["X"]})", ""},
        {R"({"type": "IntSwitch", "value": 1, "noMatch": "N"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Registry registry;
        app::RegisterAllTypes(registry);
        Engine engine;
        const SceneLoadResult r = SceneLoader::LoadText(
            engine, registry, "{\"objects\": [" + Machine("A", std::string(R"([{"name": "S", "actions": [)") + c.action + "]}]") + "]}",
            "s.json", ".");
        // A row that loads must yield an empty text. A refused one must yield exactly one line,
        // with the path down to the sendEvent of the first action, so any further problem fails
        // the test too.
        EXPECT_EQ(testsupport::Problems(r),
                  *c.problem ? std::string("s.json: /objects/0/components/0/states/0/actions/0/sendEvent: ") + c.problem + "\n"
                             : "");
    }
}
