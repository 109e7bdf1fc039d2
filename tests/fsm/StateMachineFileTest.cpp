// Machines authored in scene files: loading, bindings, the loader's checks and the dump.
#include <gtest/gtest.h>

#include <typeindex>

#include "app/AllTypes.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/GlobalVariables.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

/// Adds `amount` to `target` at entry and fires `done`.
class TestAdd : public Action {
public:
    // The parameters cover different ways of binding: a number or a variable, a variable only, an
    // event, an object or the owner, and a list of objects.
    FloatParameter amount;
    FloatVariableParameter target;
    EventParameter done;
    OwnerOrObject sceneNode;
    std::vector<SceneObjectParameter> others;
    void Reset() override {
        amount = 1.0f;
        sceneNode = OwnerOrObject::Specified();
    }
    void OnEnter() override {
        // The sum is stored before the event fires, so the state that the event leads to reads the
        // new value.
        target.SetValue(target.GetValue() + amount.GetValue());
        Fire(done);
    }
};

// Gives each test its own registry and engine, so global variables set by one test cannot reach
// another. The engine is declared after the registry and is therefore destroyed before it.
struct Fixture {
    Registry registry;
    Engine engine;
    Fixture() {
        app::RegisterAllTypes(registry);
        // Only target is registered as required: leaving it out is a load error, while the other
        // parameters may be missing from a scene file.
        RegisterAction<TestAdd>(registry, "TestAdd")
            .Category("Test")
            .Field("amount", &TestAdd::amount, "Amount.")
            .Required("target", &TestAdd::target, "Variable.")
            .Field("done", &TestAdd::done, "Event.")
            .Field("sceneNode", &TestAdd::sceneNode, "Object.")
            .Field("others", &TestAdd::others, "Objects.");
    }
    // The name "s.json" is what the expected diagnostics start with. Loading does not put the
    // scene into the engine; a test that wants to run it calls SetScene itself.
    SceneLoadResult Load(const std::string& text) { return SceneLoader::LoadText(engine, registry, text, "s.json", "."); }
};

// Ends every diagnostic with a newline, so comparing the whole string also proves how many there
// are. An empty list gives an empty string.
std::string Joined(const std::vector<Diagnostic>& ds) {
    std::string s;
    for (const auto& d : ds) s += d.ToString() + "\n";
    return s;
}

} // namespace

// Two states run within a single frame. Add raises score from 10 to 12.5 and fires NEXT, then
// AddGlobal adds score to the global total: 100 + 12.5 = 112.5. These values are exact in binary
// floating point, so plain equality is enough.
TEST(StateMachineFile, RunsBoundActionsAndDumpsStateAndVariables) {
    Fixture f;
    auto r = f.Load(R"({
      "globalVariables": {"total": {"type": "float", "value": 100}},
      "objects": [{"name": "Ship", "components": [
        {"type": "StateMachine", "name": "Score", "startState": "Add",
         "variables": {"score": {"type": "float", "value": 10}, "who": {"type": "sceneObject", "value": "Ship"}},
         "states": [
           {"name": "Add", "actions": [
              {"type": "TestAdd", "amount": 2.5, "target": {"var": "score"}, "done": "NEXT", "sceneNode": "owner"}],
            "transitions": {"NEXT": "AddGlobal"}},
           {"name": "AddGlobal", "actions": [
              {"type": "TestAdd", "amount": {"var": "score"}, "target": {"globalVar": "total"}, "others": ["Ship", null]}]}
         ]}]}]})");
    ASSERT_TRUE(r.scene) << Joined(r.diagnostics);
    f.engine.SetScene(std::move(r.scene));
    f.engine.RunFrame();
    EXPECT_EQ(GlobalVariables::Of(f.engine).GetStore().Find("total")->GetFloat(), 112.5f);
    const json dump = SceneDump::Dump(f.engine, f.registry);
    const json& m = dump["objects"][0]["components"][0];
    EXPECT_EQ(m["activeState"], "AddGlobal");
    EXPECT_EQ(m["variables"]["score"], (json{{"type", "float"}, {"value", 12.5}}));
    // An object variable is dumped as the name of its object.
    EXPECT_EQ(m["variables"]["who"]["value"], "Ship");
}

// One file holds twelve mistakes, and the loader has to carry on after each to report them all;
// actions 1, 2 and 3 have two apiece. Some entries are correct on purpose: "shared" is declared
// under events, FINISHED needs no declaration, and GO is named by an action, so only its missing
// target state is reported.
TEST(StateMachineFile, CheckListsEveryAuthoringMistakeWithItsPointer) {
    Fixture f;
    auto r = f.Load(R"({
      "objects": [{"name": "Ship", "components": [
        {"type": "StateMachine", "name": "M", "startState": "Nowhere", "events": ["shared"],
         "variables": {"score": {"type": "float"}, "n": {"type": "int"}, "bad": {"type": "quaternion"}},
         "states": [
           {"name": "A", "actions": [
              {"type": "NoSuchAction"},
              {"type": "TestAdd", "amount": "lots", "target": {"var": "score"}, "colour": 1},
              {"type": "TestAdd", "amount": {"var": "n"}},
              {"type": "TestAdd", "target": {"var": "missing"}, "sceneNode": "Ghost", "done": "GO"}],
            "transitions": {"GO": "B", "FINISHED": "A", "shared": "A", "NEVER": "A"}}
         ],
         "globalTransitions": {"ALSO_NEVER": "A"}}]}]})");
    ASSERT_FALSE(r.scene);
    const std::string e = Joined(r.diagnostics);
    const std::string m = "s.json: /objects/0/components/0";
    for (const std::string& expected : {
             m + "/variables/bad/type: unknown variable kind \"quaternion\"",
             m + "/states/0/actions/0/type: unknown action \"NoSuchAction\"",
             m + "/states/0/actions/1/amount: expected a number, got a string",
             m + "/states/0/actions/1/colour: unknown parameter \"colour\" of TestAdd",
             m + "/states/0/actions/2/amount/var: variable \"n\" is of kind int, expected float",
             m + "/states/0/actions/2/target: TestAdd: required parameter \"target\" is not set",
             m + "/states/0/actions/3/target/var: no variable named \"missing\"",
             m + "/states/0/actions/3/sceneNode: no object named \"Ghost\"",
             m + "/states/0/transitions/GO: transition to the missing state \"B\"",
             m + "/startState: no state named \"Nowhere\"",
             m + "/states/0/transitions/NEVER: nothing can fire the event \"NEVER\"",
             m + "/globalTransitions/ALSO_NEVER: nothing can fire the event \"ALSO_NEVER\"",
         }) {
        // Looks for each message anywhere in the text, so the order of the reports does not
        // matter.
        EXPECT_NE(e.find(expected), std::string::npos) << "missing: " << expected << "\n" << e;
    }
    // The count catches reports beyond the expected ones, which the substring search would miss.
    EXPECT_EQ(r.diagnostics.size(), 12u) << e;
}

// Machine B neither declares PING nor has an action that fires it; only the action in machine A
// names it. The check for events that nothing can fire must therefore gather names from all the
// machines in the file before it judges a transition.
TEST(StateMachineFile, EventsNamedByAnotherMachinesActionsCanFire) {
    Fixture f;
    auto r = f.Load(R"({"objects": [
      {"name": "A", "components": [{"type": "StateMachine", "variables": {"x": {"type": "float"}},
        "states": [{"name": "S", "actions": [{"type": "TestAdd", "target": {"var": "x"}, "done": "PING"}]}]}]},
      {"name": "B", "components": [{"type": "StateMachine",
        "states": [{"name": "S", "transitions": {"PING": "S"}}]}]}]})");
    EXPECT_TRUE(r.scene) << Joined(r.diagnostics);
}

// Global variables belong to the engine, not to a scene. The second load declares total as 100
// again, but the existing 5 stays: a declared value only initialises a variable that does not
// exist yet. Declaring it with another kind is an error.
TEST(StateMachineFile, GlobalVariablesSurviveSceneLoadsAndKeepTheirKind) {
    Fixture f;
    const std::string text = R"({"globalVariables": {"total": {"type": "float", "value": 100}}})";
    ASSERT_TRUE(f.Load(text).scene);
    Variable* total = GlobalVariables::Of(f.engine).GetStore().Find("total");
    total->SetFloat(5);
    ASSERT_TRUE(f.Load(text).scene);
    // Read through the pointer taken before the second load, so the variable must also stay at its
    // address.
    EXPECT_EQ(total->GetFloat(), 5.0f);
    auto r = f.Load(R"({"globalVariables": {"total": {"type": "int"}}})");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].ToString(), "s.json: /globalVariables/total: variable \"total\" already exists as a float variable");
}

// Loads the same settings twice, first with a broken last object and then with a good one. Since
// the mistake sits at the end of the objects, the test covers values that come earlier in the file
// and must not take effect when the load is refused.
TEST(StateMachineFile, ARefusedFileLeavesGlobalsDisplayAndTimeAsTheyWere) {
    Fixture f;
    ASSERT_TRUE(f.Load(R"({"globalVariables": {"kept": {"type": "float", "value": 5}}})").scene);
    // Only the last object differs between the two files, so any difference in the outcome comes
    // from it.
    const auto session = [](const std::string& lastObject) {
        return R"({"display": {"width": 64, "height": 48},
          "time": {"fixedStep": 0.5, "timeScale": 2, "targetFrameRate": 30},
          "globalVariables": {"fresh": {"type": "float", "value": 3}, "kept": {"type": "float", "value": 9}},
          "objects": [{"name": "Ship", "components": [{"type": "StateMachine",
            "states": [{"name": "S", "actions": [{"type": "TestAdd", "amount": 2, "target": {"globalVar": "fresh"}}]}]}]},
            )" + lastObject + "]}";
    };
    // Taken from the engine before the refused load, so the test does not depend on what the
    // defaults are.
    const int32_t width = f.engine.GetDisplay().GetWidth();
    const float step = f.engine.GetTime().GetFixedDeltaTime();
    const float scale = f.engine.GetTime().GetTimeScale();
    const int rate = f.engine.GetTime().GetTargetFrameRate();

    auto refused = f.Load(session(R"({"name": "Bad", "bogus": 1})"));
    ASSERT_FALSE(refused.scene);
    ASSERT_EQ(refused.diagnostics.size(), 1u) << Joined(refused.diagnostics);
    EXPECT_EQ(refused.diagnostics[0].pointer, "/objects/1/bogus");
    const VariableStore& globals = GlobalVariables::Of(f.engine).GetStore();
    // A size of 1 shows that "fresh" was not left behind, and "kept" must still be 5, not the 9 in
    // the refused file.
    ASSERT_EQ(globals.GetAll().size(), 1u);
    EXPECT_EQ(globals.Find("kept")->GetFloat(), 5.0f);
    EXPECT_EQ(f.engine.GetDisplay().GetWidth(), width);
    EXPECT_EQ(f.engine.GetTime().GetFixedDeltaTime(), step);
    EXPECT_EQ(f.engine.GetTime().GetTimeScale(), scale);
    EXPECT_EQ(f.engine.GetTime().GetTargetFrameRate(), rate);

    // Accepted, the same file applies all of it, and the binding made during the load reaches the engine's
    // store.
    auto accepted = f.Load(session(R"({"name": "Good"})"));
    ASSERT_TRUE(accepted.scene) << Joined(accepted.diagnostics);
    EXPECT_EQ(f.engine.GetDisplay().GetWidth(), 64);
    EXPECT_EQ(f.engine.GetDisplay().GetHeight(), 48);
    EXPECT_EQ(f.engine.GetTime().GetFixedDeltaTime(), 0.5f);
    EXPECT_EQ(f.engine.GetTime().GetTimeScale(), 2.0f);
    EXPECT_EQ(f.engine.GetTime().GetTargetFrameRate(), 30);
    // Even an accepted file does not overwrite a global that already exists.
    EXPECT_EQ(globals.Find("kept")->GetFloat(), 5.0f);
    f.engine.SetScene(std::move(accepted.scene));
    f.engine.RunFrame();
    // The file starts fresh at 3 and the action adds 2. A result of 3 would mean that the action
    // wrote to a store other than the engine's.
    EXPECT_EQ(globals.Find("fresh")->GetFloat(), 5.0f);
}

// The machine has a declared event and a transition on it, which gives the event check something
// to examine. The finished scene must then have no systems, so nothing used for checking may
// remain in it.
TEST(StateMachineFile, TheLoadersChecksEndWithTheLoad) {
    Fixture f;
    auto r = f.Load(R"({"objects": [{"name": "A", "components": [{"type": "StateMachine", "events": ["GO"],
        "states": [{"name": "S", "transitions": {"GO": "S"}}]}]}]})");
    ASSERT_TRUE(r.scene) << Joined(r.diagnostics);
    EXPECT_TRUE(r.scene->GetSystems().empty());
}

// valueType is the C++ type of the member itself, not of the value inside: FloatParameter instead
// of float, and the whole vector type for a list.
TEST(StateMachineFile, FieldsKnowTheTypeTheyHold) {
    Fixture f;
    const TypeInfo& add = *f.registry.Find("TestAdd");
    EXPECT_EQ(add.FindField("done")->valueType, std::type_index(typeid(EventParameter)));
    EXPECT_EQ(add.FindField("amount")->valueType, std::type_index(typeid(FloatParameter)));
    EXPECT_EQ(add.FindField("others")->valueType, std::type_index(typeid(std::vector<SceneObjectParameter>)));
}

// A parameter an action writes its result into names a variable: a constant (which nothing would read back)
// is refused at load with the same message for every kind, objects included, and a binding is taken.
TEST(StateMachineFile, ResultParametersTakeABindingAndRefuseAConstant) {
    // The constant "Hud" names an object that exists in the scene, so the refusal is about its
    // being a constant and not about a failed lookup. The last column is how the message describes
    // the JSON value that was found.
    const struct {
        const char* parameter;
        const char* action;  ///< the action, `%s` where the parameter's value goes
        const char* constant;
        const char* binding;
        const char* got;
    } cases[] = {
        {"storeObject", R"({"type": "Spawn", "pool": {"var": "pool"}, "storeObject": %s})", R"("Hud")",
         R"({"var": "obj"})", "a string"},
        {"storeResult", R"({"type": "FindObject", "objectName": "Hud", "storeResult": %s})", R"("Hud")",
         R"({"var": "obj"})", "a string"},
        {"variable", R"({"type": "SetSceneObject", "variable": %s, "value": "Hud"})", R"("Hud")",
         R"({"var": "obj"})", "a string"},
        {"variable", R"({"type": "SetObject", "variable": %s, "value": "Hud"})", R"("Hud")",
         R"({"globalVar": "any"})", "a string"},
        {"storeVector", R"({"type": "GetAxis2D", "storeVector": %s})", "[1, 2]", R"({"var": "move"})", "an array"},
    };
    // Builds a scene around one action. Hud comes first, so the machine is in object 1, as the
    // expected pointer says, and every variable that the bindings name is declared here. The
    // action must contain `%s`: without it, find returns npos and replace throws.
    const auto scene = [](const char* action, const char* value) {
        std::string a = action;
        a.replace(a.find("%s"), 2, value);
        return R"({"globalVariables": {"any": {"type": "object"}},
          "objects": [{"name": "Hud"}, {"name": "Ship", "components": [{"type": "StateMachine",
            "variables": {"obj": {"type": "sceneObject"}, "pool": {"type": "sceneObject"}, "move": {"type": "vector2"}},
            "states": [{"name": "S", "actions": [)" + a + "]}]}]}]}";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Fixture f;
        auto bound = f.Load(scene(c.action, c.binding));
        EXPECT_TRUE(bound.scene) << Joined(bound.diagnostics);
        // The same fixture loads a second time, so the global "any" already exists. It is declared
        // with the same kind, which adds no diagnostic to the exact comparison below.
        auto refused = f.Load(scene(c.action, c.constant));
        EXPECT_FALSE(refused.scene);
        EXPECT_EQ(Joined(refused.diagnostics), std::string("s.json: /objects/1/components/0/states/0/actions/0/") +
                                                   c.parameter + ": expected a variable to write into, {\"var\": "
                                                   "name} or {\"globalVar\": name}, got " + c.got + "\n");
    }
}

// Every store / result parameter of every registered action is a variable parameter, and `list-types` says so.
TEST(StateMachineFile, EveryResultParameterOnlyNamesAVariable) {
    // Goes through the registry instead of a fixed list, so a newly registered action is covered
    // without a change here. Fields are picked by name alone; a result parameter with a name
    // outside the pattern is not checked.
    Fixture f;
    const std::string suffix = " variable ({\"var\": name})";
    int seen = 0;
    for (const auto& type : f.registry.GetTypes()) {
        if (type->kind != TypeKind::Action) {
            continue;
        }
        for (const FieldInfo& field : type->fields) {
            const std::string& n = field.name;
            // Accepts names that begin with "store", the exact names "result" and "variable", and
            // longer names that end in "Result". The size test keeps n.size() - 6 from wrapping
            // around on short names.
            const bool result = n.rfind("store", 0) == 0 || n == "result" || n == "variable" ||
                                (n.size() > 6 && n.compare(n.size() - 6, 6, "Result") == 0);
            if (!result) {
                continue;
            }
            ++seen;
            // Requires the type name to be longer than the suffix, so some text must stand before
            // " variable".
            EXPECT_TRUE(field.typeName.size() > suffix.size() &&
                        field.typeName.compare(field.typeName.size() - suffix.size(), suffix.size(), suffix) == 0)
                << type->name << "." << n << " is a " << field.typeName;
        }
    }
    // Guards against passing with nothing checked, for example if a renaming made the pattern
    // match no fields.
    EXPECT_GT(seen, 30);
}
