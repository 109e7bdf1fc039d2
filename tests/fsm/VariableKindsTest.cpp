// The table of variable kinds: each kind's name, file form and default, the parameters that bind to it, and
// the lists of kinds in messages.
#include <gtest/gtest.h>

#include <iterator>

#include "app/AllTypes.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/ParameterTypes.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// One row of expectations per kind. Value and dump differ where the dump normalises: [1, 2] comes
// back as [1.0, 2.0], and a color given with three numbers gains an alpha of 1.0.
struct KindCase {
    VariableKind kind;
    const char* name;
    const char* value;     ///< as written in a scene file
    const char* dumped;    ///< that value in a dump
    const char* fallback;  ///< the kind's default in a dump
};

constexpr KindCase kKinds[] = {
    {VariableKind::Float, "float", "2.5", "2.5", "0.0"},
    {VariableKind::Int, "int", "-7", "-7", "0"},
    {VariableKind::Bool, "bool", "true", "true", "false"},
    {VariableKind::String, "string", R"("hi")", R"("hi")", R"("")"},
    {VariableKind::Vector2, "vector2", "[1, 2]", "[1.0, 2.0]", "[0.0, 0.0]"},
    {VariableKind::Vector3, "vector3", "[1, 2, 3]", "[1.0, 2.0, 3.0]", "[0.0, 0.0, 0.0]"},
    {VariableKind::Color, "color", "[1, 0.5, 0]", "[1.0, 0.5, 0.0, 1.0]", "[0.0, 0.0, 0.0, 1.0]"},
    {VariableKind::Enum, "enum", "3", "3", "0"},
    {VariableKind::Object, "object", R"("Ship/Gun")", R"("Ship/Gun")", "null"},
    {VariableKind::SceneObject, "sceneObject", R"("Ship")", R"("Ship")", "null"},
};
// A kind added to the enumeration stops the build here until it has a row. The check compares
// counts only, so a kind listed twice in place of another would get past it.
static_assert(std::size(kKinds) == kVariableKindCount, "one case per kind");

// Registers the types once and loads small scenes against them. The engine is declared after the
// registry and is therefore destroyed before it.
struct Fixture {
    Registry registry;
    Engine engine;
    Fixture() { app::RegisterAllTypes(registry); }
    // The argument is pasted between the braces of the machine's variables, so it must be a
    // comma-separated list of JSON members without outer braces. The scene has a Ship with a child
    // Gun so that the paths used by the object kinds lead somewhere.
    SceneLoadResult Load(const std::string& variables) {
        return SceneLoader::LoadText(engine, registry, R"({"objects": [{"name": "Ship", "children": [{"name": "Gun"}],
            "components": [{"type": "StateMachine", "variables": {)" + variables + "}}]}]}",
                                     "s.json", ".");
    }
};

} // namespace

TEST(VariableKinds, EachKindReadsItsFileFormAndDumpsItBackOrItsDefault) {
    std::string variables;
    // Checks the name in both directions and writes two variables per kind, one with a value and
    // one without. For float this gives "set_float": {"type": "float", "value": 2.5},
    // "default_float": {"type": "float"}.
    for (const KindCase& c : kKinds) {
        EXPECT_STREQ(VariableKindName(c.kind), c.name);
        VariableKind parsed{};
        EXPECT_TRUE(ParseVariableKind(c.name, parsed));
        EXPECT_EQ(parsed, c.kind) << c.name;
        variables += std::string(variables.empty() ? "" : ", ") + "\"set_" + c.name + "\": {\"type\": \"" + c.name +
                     "\", \"value\": " + c.value + "}, \"default_" + c.name + "\": {\"type\": \"" + c.name + "\"}";
    }
    Fixture f;
    SceneLoadResult r = f.Load(variables);
    // The text after the arrows is evaluated only when the check fails, so front() is not called
    // on an empty list after a good load.
    ASSERT_TRUE(r.scene) << r.diagnostics.front().ToString();
    // The dump reads the scene from the engine, so the loaded one has to be handed over first.
    f.engine.SetScene(std::move(r.scene));
    const json dumped = SceneDump::Dump(f.engine, f.registry)["objects"][0]["components"][0]["variables"];
    for (const KindCase& c : kKinds) {
        EXPECT_EQ(dumped["set_" + std::string(c.name)], (json{{"type", c.name}, {"value", json::parse(c.dumped)}}));
        // A variable declared without a value is dumped with its default written out, not left
        // out.
        EXPECT_EQ(dumped["default_" + std::string(c.name)], (json{{"type", c.name}, {"value", json::parse(c.fallback)}}));
    }
}

TEST(VariableKinds, MessagesListEveryKindInTableOrder) {
    const std::string kinds = "float, int, bool, string, vector2, vector3, color, enum, object, sceneObject";
    // The place of the variable called bad in the fixture's scene: first object, first component.
    const std::string v = "s.json: /objects/0/components/0/variables/bad";
    // An unknown kind is reported at the type member, whereas a declaration with no type at all is
    // reported at the variable itself.
    const struct {
        const char* declaration;
        std::string message;
    } cases[] = {
        {R"("bad": {"type": "quaternion"})", v + "/type: unknown variable kind \"quaternion\" (expected " + kinds + ")"},
        {R"("bad": {"value": 1})", v + ": expected {\"type\": kind, \"value\": v} with kind one of " + kinds},
    };
    for (const auto& c : cases) {
        // A new engine and registry for each case, so nothing carries over from the load before.
        Fixture f;
        SceneLoadResult r = f.Load(c.declaration);
        ASSERT_EQ(r.diagnostics.size(), 1u) << c.declaration;
        EXPECT_EQ(r.diagnostics[0].ToString(), c.message);
    }
}

// Calm is 0 and Angry is 1; the last test relies on these numbers when it goes through an int
// variable.
enum class Mood : int32_t { Calm, Angry };

TEST(VariableKinds, ParametersBindToTheKindsHoldingTheirType) {
    // KindOf names a single kind and can be evaluated at compile time, while Accepts, tested
    // below, may allow several.
    static_assert(FloatParameter::KindOf() == VariableKind::Float);
    static_assert(IntParameter::KindOf() == VariableKind::Int);  // the first kind holding an int32_t
    static_assert(Vector3Parameter::KindOf() == VariableKind::Vector3);
    static_assert(ColorParameter::KindOf() == VariableKind::Color);
    static_assert(EnumParameter<Mood>::KindOf() == VariableKind::Enum);
    const struct {
        // Plain function pointers let parameter classes of different types share one table.
        bool (*accepts)(VariableKind);
        const char* parameter;
        std::string kinds;
    } cases[] = {
        {&FloatParameter::Accepts, "float", "float"},
        {&IntParameter::Accepts, "int", "int"},
        {&StringVariableParameter::Accepts, "string variable", "string"},
        {&EnumParameter<Mood>::Accepts, "enum", "int or enum"},
        {&ObjectParameter::Accepts, "object", "object or sceneObject"},
        {&SceneObjectParameter::Accepts, "scene object", "object or sceneObject"},
    };
    for (const auto& c : cases) {
        // Lists the kinds the function accepts in table order, joined by the given separator; for
        // the enum parameter that is "int or enum".
        EXPECT_EQ(VariableKindNames(" or ", c.accepts), c.kinds) << c.parameter;
    }
}

TEST(VariableKinds, AVariableKeepsItsKindAndEnumParametersReadInts) {
    Variable count("count", VariableKind::Int);
    count.SetFloat(2.5f);  // another kind: left alone
    count.SetInt(4);
    // Reading as another kind gives that type's zero and does not convert: the variable holds 4
    // here, yet the float read is 0.0.
    EXPECT_EQ(count.GetFloat(), 0.0f);
    EXPECT_EQ(count.GetInt(), 4);
    EnumParameter<Mood> mood;
    mood.Bind(&count);
    count.SetInt(1);
    EXPECT_EQ(mood.GetValue(), Mood::Angry);
    // Binding works both ways: the enum value is stored in the int variable as its number, 0 for
    // Calm.
    mood.SetValue(Mood::Calm);
    EXPECT_EQ(count.GetInt(), 0);
    count.SetInt(9);
    // Clearing resets the value to the default of the kind and leaves the kind alone.
    count.Clear();
    EXPECT_EQ(count.GetInt(), 0);
    EXPECT_EQ(count.GetKind(), VariableKind::Int);
}
