// The one field loop of the loader: a component's fields and an action's parameters follow the same rules.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/data/ApplyFields.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/fsm/StateMachine.h"
#include "platform/fsm/StateMachineTypes.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"

using namespace platform;

namespace {

// Light is 0 and Dark is 1, and the enumeration test below depends on it: it writes the number 1
// in the scene and expects Dark. Reordering the enumerators breaks those cases.
enum class Shade { Light, Dark };

} // namespace

// The unnamed namespace is closed for this and opened again afterwards, because a specialization
// of a template in `platform` has to be declared in a namespace that encloses it. It also has to
// come before the code that registers a Shade field.
template <>
struct platform::EnumInfo<Shade> {
    // The list is a function-local static, so the returned reference stays valid after the call.
    // The strings are the names a scene file uses, such as "Dark".
    static const std::vector<std::pair<Shade, const char*>>& Values() {
        static const std::vector<std::pair<Shade, const char*>> values{{Shade::Light, "Light"}, {Shade::Dark, "Dark"}};
        return values;
    }
};

namespace {

// Has the same member names and types as HolderAction, so that one ListFields can describe both. A
// field added here for the shared cases is needed there too.
class Holder : public Behaviour {
public:
    std::vector<int32_t> items;
    int32_t count = 0;
};

class HolderAction : public Action {
public:
    std::vector<int32_t> items;
    int32_t count = 0;
};

class Shaded : public Behaviour {
public:
    Shade shade = Shade::Light;
};

// Describes the same fields for a component or an action, so any difference in the diagnostics
// comes from the loader and not from the registration. Fallback belongs to "count", the field
// listed just before it: a missing "count" is then a warning that names the fallback, while a
// missing "items" is reported as not set. "hidden" points at the same member as "count" and exists
// only to have a name that is known but cannot be set.
template <class T>
void ListFields(TypeBuilder<T> b) {
    b.Required("items", &T::items, "Can be left empty.").Required("count", &T::count, "Has no empty value.")
        .Fallback("zero is used")
        .State("hidden", &T::count);
}

// One row is used twice, once for Holder and once for HolderAction, which is why the texts hold
// placeholders and the pointers start below the component or action.
struct Case {
    const char* name;
    const char* keys;  ///< the keys of the file form after "type"
    /// Expected diagnostics, "POINTER: text" below the component or action, with NOUN and TYPE to fill in.
    std::vector<std::string> expected;
};

// The order within `expected` counts, since the whole lists are compared: in LeftOut the warning
// for "count" comes before the problem with "items", although "items" is registered first. An
// empty list is treated like a missing key, so GivenEmpty reports the same text for "items" as
// LeftOut. In GivenWrong the bad element is reported alone, without a second message that "items"
// is not set.
const Case kCases[] = {
    {"AllGiven", R"("items": [1], "count": 2)", {}},
    {"LeftOut", "", {": warning: TYPE needs \"count\"; zero is used", "/items: TYPE: required NOUN \"items\" is not set"}},
    {"GivenEmpty", R"("items": [], "count": 1)", {"/items: TYPE: required NOUN \"items\" is not set"}},
    {"GivenWrong", R"("items": ["x"], "count": 1)", {"/items/0: expected a whole number, got a string"}},
    {"UnknownAndInternal", R"("items": [1], "count": 1, "cont": 1, "hidden": 1)",
     {"/cont: unknown NOUN \"cont\" of TYPE; did you mean count?", "/hidden: \"hidden\" of TYPE is internal state and cannot be set"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Puts the noun and the type name into an expected text. With "field" and "Holder", "/items: TYPE:
// required NOUN" becomes "/items: Holder: required field". Each search resumes behind the inserted
// value, so a value that contained its own token could not make the loop run forever.
std::string Fill(std::string s, const std::string& noun, const std::string& type) {
    for (const auto& [token, value] : {std::pair<std::string, std::string>{"NOUN", noun}, {"TYPE", type}}) {
        for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + value.size())) {
            s.replace(at, token.size(), value);
        }
    }
    return s;
}

class ApplyFieldsRules : public ::testing::TestWithParam<Case> {};

// Loads the text with a registry and an engine of its own, so that no case sees what another left
// behind, and returns the diagnostics as text in the order the loader gave them. The loaded scene
// itself is dropped.
std::vector<std::string> Problems(const std::string& text) {
    Registry registry;
    RegisterStateMachineTypes(registry);
    ListFields(RegisterComponent<Holder>(registry, "Holder"));
    ListFields(RegisterAction<HolderAction>(registry, "HolderAction"));
    Engine engine;
    std::vector<std::string> out;
    // The loop binds to a data member of the returned temporary, which keeps the whole result
    // alive until the loop ends. An accessor function returning a reference would not extend its
    // life in the same way before C++23.
    for (const auto& d : SceneLoader::LoadText(engine, registry, text, "s.json", ".").diagnostics) {
        out.push_back(d.ToString());
    }
    return out;
}

TEST_P(ApplyFieldsRules, ComponentsAndActionsAlike) {
    const Case& c = GetParam();
    // The comma is added only when keys follow. With none, a trailing comma would make the text
    // invalid JSON, and LeftOut would see a syntax error in place of its two field problems.
    const std::string keys = *c.keys ? std::string(", ") + c.keys : "";
    const std::string component = "s.json: /objects/0/components/0";
    std::vector<std::string> expected;
    for (const auto& e : c.expected) {
        expected.push_back(Fill(component + e, "field", "Holder"));
    }
    EXPECT_EQ(Problems(R"({"objects": [{"name": "A", "components": [{"type": "Holder")" + keys + "}]}]}"), expected);

    // In the second scene a StateMachine takes the place of Holder at components/0, so the
    // action's pointer is the component's pointer with the path to the first action of the first
    // state added.
    const std::string action = component + "/states/0/actions/0";
    expected.clear();
    for (const auto& e : c.expected) {
        expected.push_back(Fill(action + e, "parameter", "HolderAction"));
    }
    EXPECT_EQ(Problems(R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
        "states": [{"name": "S", "actions": [{"type": "HolderAction")" + keys + "}]}]}]}]}"),
              expected);
}

// The names become part of the test names, so each row needs a unique one made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyFieldsRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

constexpr const char* kOutOfRange = "number out of the range of a 32-bit integer (-2147483648 to 2147483647)";

struct WholeCase {
    const char* text;     ///< the number as written in the file
    // The lowest value is written as -2147483647 - 1 in the table, because the literal 2147483648
    // does not fit a 32-bit int and the minus sign is applied only afterwards.
    int32_t value;        ///< what it reads as, when `problem` is empty
    const char* problem;  ///< or what is wrong with it
};

// JSON does not tell 2 from 2.0, and a schema's "integer" accepts both: so does every int the loader reads.
const WholeCase kWholeCases[] = {
    {"7", 7, ""},
    {"2.0", 2, ""},
    {"1e3", 1000, ""},
    {"-0.0", 0, ""},
    {"-2.5e1", -25, ""},
    {"2147483647.0", 2147483647, ""},
    {"-2147483648.0", -2147483647 - 1, ""},
    {"2.5", 0, "expected a whole number, got a fractional number"},
    {"1e-3", 0, "expected a whole number, got a fractional number"},
    {"\"2\"", 0, "expected a whole number, got a string"},
    {"1e12", 0, kOutOfRange},
    {"2147483648", 0, kOutOfRange},
    {"-2147483649.0", 0, kOutOfRange},
    {"18446744073709551615", 0, kOutOfRange},
};

// Puts each number text into one scene at three places: a component field, an int variable and an
// action parameter. "1e3", for example, must read as 1000 in all three. The registry is shared by
// the cases, while each gets a new engine.
TEST(ApplyFieldsWholeNumbers, FieldsParametersAndIntVariablesReadAWholeNumberHoweverItIsWritten) {
    Registry registry;
    RegisterStateMachineTypes(registry);
    ListFields(RegisterComponent<Holder>(registry, "Holder"));
    ListFields(RegisterAction<HolderAction>(registry, "HolderAction"));
    for (const WholeCase& c : kWholeCases) {
        SCOPED_TRACE(c.text);
        const std::string n = c.text;
        Engine engine;
        SceneLoadResult r = SceneLoader::LoadText(engine, registry, R"({"objects": [{"name": "A", "components": [
            {"type": "Holder", "items": [1], "count": )" + n + R"(},
            {"type": "StateMachine", "variables": {"n": {"type": "int", "value": )" + n + R"(}},
             "states": [{"name": "S", "actions": [{"type": "HolderAction", "items": [1], "count": )" + n + "}]}]}]}]}",
                                                  "s.json", ".");
        std::vector<std::string> problems;
        for (const auto& d : r.diagnostics) {
            problems.push_back(d.ToString());
        }
        // One load has to report all three places, in this order, so an error in the first
        // component must not stop the loader from checking the second.
        if (*c.problem) {
            const std::string at = "s.json: /objects/0/components/";
            EXPECT_EQ(problems, (std::vector<std::string>{at + "0/count: " + c.problem,
                                                          at + "1/variables/n/value: " + c.problem,
                                                          at + "1/states/0/actions/0/count: " + c.problem}));
            continue;
        }
        // The message is evaluated only when the assertion fails, so `problems` may be empty here
        // when the scene did load.
        ASSERT_TRUE(r.scene) << problems.front();
        SceneObject* a = r.scene->FindObject("A");
        EXPECT_EQ(a->GetComponent<Holder>()->count, c.value);
        const StateMachine* machine = a->GetComponent<StateMachine>();
        EXPECT_EQ(machine->GetVariables().Find("n")->GetInt(), c.value);
        // The cast is unchecked. It holds because the scene text above gives state S a single
        // action of type HolderAction; another action put before it would break this line.
        EXPECT_EQ(static_cast<const HolderAction&>(*machine->FindState("S")->GetActions().front()).count, c.value);
    }
}

// The numbers stand for Dark and not for Light because Light is the member's initial value: a
// number that was silently ignored would leave Light and fail the comparison.
TEST(ApplyFieldsWholeNumbers, AnEnumerationReadsAWholeNumberAsItsValue) {
    const struct {
        const char* text;
        const char* problem;  ///< empty when it reads as Dark
    } cases[] = {
        {R"("Dark")", ""},
        {"1", ""},
        {"1.0", ""},
        {"1e0", ""},
        {"1.5", "expected a name or an integer, got a fractional number"},
        {"1e12", kOutOfRange},
    };
    Registry registry;
    RegisterComponent<Shaded>(registry, "Shaded").Field("shade", &Shaded::shade, "A shade.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine engine;
        SceneLoadResult r = SceneLoader::LoadText(
            engine, registry,
            R"({"objects": [{"name": "A", "components": [{"type": "Shaded", "shade": )" + std::string(c.text) + "}]}]}",
            "s.json", ".");
        std::vector<std::string> problems;
        for (const auto& d : r.diagnostics) {
            problems.push_back(d.ToString());
        }
        if (*c.problem) {
            EXPECT_EQ(problems,
                      (std::vector<std::string>{std::string("s.json: /objects/0/components/0/shade: ") + c.problem}));
            continue;
        }
        ASSERT_TRUE(r.scene) << problems.front();
        EXPECT_EQ(r.scene->FindObject("A")->GetComponent<Shaded>()->shade, Shade::Dark);
    }
}

} // namespace
