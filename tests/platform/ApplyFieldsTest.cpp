// The one field loop of the loader: a component's fields and an action's parameters follow the same rules.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/data/ApplyFields.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/fsm/StateMachineTypes.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"

using namespace platform;

namespace {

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

template <class T>
void ListFields(TypeBuilder<T> b) {
    b.Required("items", &T::items, "Can be left empty.").Required("count", &T::count, "Has no empty value.")
        .Fallback("zero is used")
        .State("hidden", &T::count);
}

struct Case {
    const char* name;
    const char* keys;  ///< the keys of the file form after "type"
    /// Expected diagnostics, "POINTER: text" below the component or action, with NOUN and TYPE to fill in.
    std::vector<std::string> expected;
};

const Case kCases[] = {
    {"AllGiven", R"("items": [1], "count": 2)", {}},
    {"LeftOut", "", {": warning: TYPE needs \"count\"; zero is used", "/items: TYPE: required NOUN \"items\" is not set"}},
    {"GivenEmpty", R"("items": [], "count": 1)", {"/items: TYPE: required NOUN \"items\" is not set"}},
    {"GivenWrong", R"("items": ["x"], "count": 1)", {"/items/0: expected a whole number, got a string"}},
    {"UnknownAndInternal", R"("items": [1], "count": 1, "cont": 1, "hidden": 1)",
     {"/cont: unknown NOUN \"cont\" of TYPE; did you mean count?", "/hidden: \"hidden\" of TYPE is internal state and cannot be set"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Fill(std::string s, const std::string& noun, const std::string& type) {
    for (const auto& [token, value] : {std::pair<std::string, std::string>{"NOUN", noun}, {"TYPE", type}}) {
        for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + value.size())) {
            s.replace(at, token.size(), value);
        }
    }
    return s;
}

class ApplyFieldsRules : public ::testing::TestWithParam<Case> {};

std::vector<std::string> Problems(const std::string& text) {
    Registry registry;
    RegisterStateMachineTypes(registry);
    ListFields(RegisterComponent<Holder>(registry, "Holder"));
    ListFields(RegisterAction<HolderAction>(registry, "HolderAction"));
    Engine engine;
    std::vector<std::string> out;
    for (const auto& d : SceneLoader::LoadText(engine, registry, text, "s.json", ".").diagnostics) {
        out.push_back(d.ToString());
    }
    return out;
}

TEST_P(ApplyFieldsRules, ComponentsAndActionsAlike) {
    const Case& c = GetParam();
    const std::string keys = *c.keys ? std::string(", ") + c.keys : "";
    const std::string component = "s.json: /objects/0/components/0";
    std::vector<std::string> expected;
    for (const auto& e : c.expected) {
        expected.push_back(Fill(component + e, "field", "Holder"));
    }
    EXPECT_EQ(Problems(R"({"objects": [{"name": "A", "components": [{"type": "Holder")" + keys + "}]}]}"), expected);

    const std::string action = component + "/states/0/actions/0";
    expected.clear();
    for (const auto& e : c.expected) {
        expected.push_back(Fill(action + e, "parameter", "HolderAction"));
    }
    EXPECT_EQ(Problems(R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
        "states": [{"name": "S", "actions": [{"type": "HolderAction")" + keys + "}]}]}]}]}"),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyFieldsRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
