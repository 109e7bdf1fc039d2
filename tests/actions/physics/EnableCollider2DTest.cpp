/*
 * Tests which colliders or bodies the action switches for each mix of target, kind, single
 * component and child option. The table of PassCase rows drives one parameterized test that
 * compares a string of enabled flags, the warnings, the final state and the fields the action
 * rewrote in itself. The separate tests after it re-enter the action with the event GO and follow
 * real movement over fixed steps of 0.02 seconds. Colliders start enabled, so a row shows its
 * effect by switching them off.
 */
#include "actions/physics/EnableCollider2D.h"

#include "PhysicsScene.h"

using physicstest::Machine;
using physicstest::PhysicsScene;
using Texts = std::vector<std::string>;

namespace {

// The target "Ship" and its hierarchy; the director's machine holds the action.
std::string Scene(const std::string& action, const std::string& variables = "{}") {
    // The tree is shaped to tell the passes apart: Wing is a direct child, Tip a grandchild, Pod
    // an inactive child, and Other lies outside the hierarchy. Director sits apart from the
    // target, so naming "owner" there selects an object without colliders.
    return R"({"physics2d": {"gravity": [0, 0]}, "objects": [
      {"name": "Ship", "components": [{"type": "BoxCollider2D"}, {"type": "CircleCollider2D"},
                                       {"type": "PolygonCollider2D"}],
       "children": [
         {"name": "Wing", "position": [2, 0, 0], "components": [{"type": "BoxCollider2D"}, {"type": "CircleCollider2D"}],
          "children": [{"name": "Tip", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D"}]}]},
         {"name": "Pod", "active": false, "position": [-2, 0, 0], "components": [{"type": "BoxCollider2D"}]},
         {"name": "Antenna", "position": [0, 2, 0], "components": [{"type": "EdgeCollider2D"}]}]},
      {"name": "Other", "position": [10, 0, 0], "components": [{"type": "BoxCollider2D"}]},
      {"name": "Empty"},
      {"name": "Director", "components": [)" +
           Machine(R"({"type": "EnableCollider2D", )" + action + "}", variables) +
           R"(]}]})";
}

// Enabled flags of every collider of the scene above, in this order, as '1' and '0'.
std::string Flags(PhysicsScene& s) {
    // The index counts the colliders of one object in declaration order, so Ship 0, 1 and 2 are
    // box, circle and polygon. The polygon comes eighth in the string, not third: "001111101"
    // means Ship's box, circle and polygon are off and the rest is on. Changing this order
    // invalidates the expected strings in the table and in the tests that call Flags.
    const std::pair<const char*, size_t> colliders[] = {
        {"Ship", 0}, {"Ship", 1}, {"Ship/Wing", 0}, {"Ship/Wing", 1}, {"Ship/Wing/Tip", 0},
        {"Ship/Pod", 0}, {"Ship/Antenna", 0}, {"Ship", 2}, {"Other", 0}};
    std::string out;
    for (const auto& [path, index] : colliders) {
        out += s.On(path, index) ? '1' : '0';
    }
    return out;
}

// One row of the table: the action's parameters and what must hold after two frames. With finished
// false the machine must still be in Act, because the action never reported that it was done.
struct PassCase {
    const char* name;
    std::string action;
    std::string flags;       // see Flags
    Texts warnings;
    bool finished;
    // The kind and the script name are read back from the action after it ran, since it may
    // overwrite both: allCollider resets a given "Box" to None, and choosing Box puts
    // "BoxCollider2D" into script.
    game::Selection selectionAfter;
    std::string scriptAfter;
};

// GoogleTest finds this by name lookup and prints the row's name where it would otherwise dump the
// raw bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class EnableCollider2DPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(EnableCollider2DPasses, SwitchesWhatThePassesSay) {
    const PassCase& c = GetParam();
    PhysicsScene s(Scene(c.action));
    s.Frames(2);
    EXPECT_EQ(Flags(s), c.flags);
    EXPECT_EQ(s.Warnings(), c.warnings);
    EXPECT_EQ(s.ActiveState("Director"), c.finished ? "Done" : "Act");
    // The cast inside FirstAction throws if the first action has another type, so the scene must
    // keep the action under test first in the first state.
    auto& action = s.FirstAction<game::EnableCollider2D>("Director");
    EXPECT_EQ(action.colliderSelect, c.selectionAfter);
    EXPECT_EQ(action.script.GetValue(), c.scriptAfter);
}

// Ends in a comma so that it can stand in front of the other parameters of a row.
const std::string kOff = R"("enable": false, )";

// Two box rows show how the passes differ. With children but no component the flags are
// "010101111": the boxes of Ship, Wing and Tip go off and inactive Pod stays on. Adding the
// component Other gives "010100110": the type pass still reaches Tip, the component pass switches
// Other, and the direct child filter also reaches Pod although it is inactive.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnableCollider2DPasses,
    ::testing::Values(
        // Every collider of the target alone; the kind is forced to None and `component` is left alone.
        PassCase{"AllColliderOverridesKindAndComponent",
                 kOff + R"("sceneNode": "Ship", "allCollider": true, "colliderSelect": "Box", "component": "Other")",
                 "001111101", {}, true, game::Selection::None, ""},
        PassCase{"AllColliderWithChildren", kOff + R"("sceneNode": "Ship", "allCollider": true, "inclChildren": true)",
                 "000001001", {}, true, game::Selection::None, ""},
        // Boxes on the target and its active descendants; the inactive child's box keeps its state.
        PassCase{"BoxKindWithChildren", kOff + R"("sceneNode": "Ship", "colliderSelect": "Box", "inclChildren": true)",
                 "010101111", {}, true, game::Selection::Box, "BoxCollider2D"},
        PassCase{"BoxKindAlone", kOff + R"("sceneNode": "Ship", "colliderSelect": 1)", "011111111", {}, true,
                 game::Selection::Box, "BoxCollider2D"},
        PassCase{"CircleKindWithChildren",
                 kOff + R"("sceneNode": "Ship", "colliderSelect": "Circle", "inclChildren": true)", "101011111", {},
                 true, game::Selection::Circle, "CircleCollider2D"},
        PassCase{"EdgeKindWithChildren", kOff + R"("sceneNode": "Ship", "colliderSelect": "Edge", "inclChildren": true)",
                 "111111011", {}, true, game::Selection::Edge, "EdgeCollider2D"},
        PassCase{"PolygonKind", kOff + R"("sceneNode": "Ship", "colliderSelect": "Polygon")", "111111101", {}, true,
                 game::Selection::Polygon, "PolygonCollider2D"},
        // Exactly the given collider.
        PassCase{"SingleCollider",
                 kOff + R"("sceneNode": "Ship", "component": {"object": "Ship", "type": "CircleCollider2D"})",
                 "101111111", {}, true, game::Selection::None, ""},
        // A kind with a component: the type pass, then the component, then each direct child's collider of
        // that kind (any child, in index order); the selection stays.
        PassCase{"KindWithComponentAndChildFilter",
                 kOff + R"("sceneNode": "Ship", "colliderSelect": "Box", "component": "Other", "inclChildren": true)",
                 "010100110", {}, true, game::Selection::Box, "BoxCollider2D"},
        PassCase{"KindWithComponentNoChildren",
                 kOff + R"("sceneNode": "Ship", "colliderSelect": "Circle", "component": "Other")", "101111110", {},
                 true, game::Selection::Circle, "CircleCollider2D"},
        // No kind for the child filter: the component is switched, the children are not.
        PassCase{"ChildFilterWithoutKind", kOff + R"("sceneNode": "Ship", "component": "Other", "inclChildren": true)",
                 "111111110", {"Please select type for child filter !!!"}, true, game::Selection::None, ""},
        PassCase{"TargetWithoutCollidersAllCollider", kOff + R"("sceneNode": "Empty", "allCollider": true)",
                 "111111111", {}, true, game::Selection::None, ""},
        PassCase{"OwnerAsTarget", kOff + R"("sceneNode": "owner", "allCollider": true)", "111111111", {}, true,
                 game::Selection::None, ""},
        // Nothing to do: a warning, and the action stays unfinished.
        PassCase{"NothingSelected", kOff + R"("sceneNode": "Ship")", "111111111", {"Ship !!! Check your setup "},
                 false, game::Selection::None, ""},
        PassCase{"UnknownKindNumberSelectsNone", kOff + R"("sceneNode": "Ship", "colliderSelect": 9)", "111111111",
                 {"Ship !!! Check your setup "}, false, game::Selection::None, ""},
        PassCase{"MissingSceneNode", kOff + R"("sceneNode": null, "allCollider": true)", "111111111",
                 {"missing sceneNode: "}, false, game::Selection::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnableCollider2D, ReadsEnableFromItsVariableAndReplacesABoundScript) {
    PhysicsScene s(Scene(R"("sceneNode": "Ship", "colliderSelect": "Box", "enable": {"var": "on"},
                            "script": {"var": "name"})",
                         R"({"on": {"type": "bool", "value": false}, "name": {"type": "string", "value": "keep"}})"));
    // One frame is enough for the action to enter, read the variable as false and switch off
    // Ship's box, the first flag.
    s.Frames(1);
    EXPECT_EQ(Flags(s), "011111111");
    auto& action = s.FirstAction<game::EnableCollider2D>("Director");
    // The script parameter was bound to the variable name. The action must replace that binding
    // with a constant of its own; writing through the binding would overwrite "keep" in the
    // variable.
    EXPECT_TRUE(action.script.IsConstant());
    EXPECT_EQ(action.script.GetValue(), "BoxCollider2D");
    EXPECT_EQ(s.Machine("Director").GetVariables().Find("name")->GetString(), "keep");

    // Entered again with the variable turned on: switched back.
    s.Machine("Director").GetVariables().Find("on")->SetBool(true);
    // GO is a global transition back into Act. The flags are checked without another frame, so the
    // action has to do its work while the event is being handled.
    s.Machine("Director").SendEvent("GO");
    EXPECT_EQ(Flags(s), "111111111");
}

TEST(EnableCollider2D, RigidbodyKindMakesBodiesKinematicAndLeavesCollidersAlone) {
    // No gravity is given here, unlike in the other scenes, so the default applies and a body that
    // is not kinematic falls. For this kind, enable set to true means kinematic, which is why the
    // variable is called frozen.
    PhysicsScene s(R"({"objects": [
      {"name": "Crate", "position": [0, 10, 0], "components": [
         {"type": "BoxCollider2D"}, {"type": "Rigidbody2D"},
         )" + Machine(R"({"type": "EnableCollider2D", "sceneNode": "owner", "colliderSelect": "Rigidbody",
                          "inclChildren": true, "enable": {"var": "frozen"}})",
                     R"({"frozen": {"type": "bool", "value": true}})") +
                   R"(],
       "children": [{"name": "Pod", "position": [3, 10, 0], "components": [{"type": "CircleCollider2D"},
                                                                         {"type": "Rigidbody2D"}]}]}]})");
    s.Frames(10);
    auto& crate = s.Get<platform::Rigidbody2D>("Crate");
    auto& pod = s.Get<platform::Rigidbody2D>("Crate/Pod");
    EXPECT_TRUE(crate.IsKinematic());
    EXPECT_TRUE(pod.IsKinematic());
    // An exact comparison is possible because a kinematic body is not moved by gravity at all; ten
    // steps of falling would have changed y.
    EXPECT_EQ(s.Object("Crate").GetTransform().GetPosition().y, 10.0f);
    EXPECT_TRUE(s.On("Crate"));
    EXPECT_TRUE(s.On("Crate/Pod"));
    EXPECT_EQ(s.FirstAction<game::EnableCollider2D>("Crate").script.GetValue(), "Rigidbody2D");

    // Handed back to the simulation while the state machine runs: the crate falls again.
    s.Machine("Crate").GetVariables().Find("frozen")->SetBool(false);
    s.Machine("Crate").SendEvent("GO");
    // Ten steps make 0.2 seconds. With a gravity of about 9.81 the crate drops roughly 0.2 units,
    // to near 9.8, which clears the limit of 9.9 checked below.
    s.Frames(10);
    EXPECT_FALSE(crate.IsKinematic());
    EXPECT_FALSE(pod.IsKinematic());
    EXPECT_LT(s.Object("Crate").GetTransform().GetPosition().y, 9.9f);
    EXPECT_TRUE(s.Warnings().empty());
}

TEST(EnableCollider2D, DisabledShieldLetsBulletsThroughUntilSwitchedOnAgain) {
    // The shield is 1 wide around x = 0, so its left face is at -0.5. The bullet starts at -3 and
    // covers 0.2 units per step.
    PhysicsScene s(R"({"physics2d": {"gravity": [0, 0]}, "objects": [
      {"name": "Shield", "components": [{"type": "BoxCollider2D", "size": [1, 6]},
         )" + Machine(R"({"type": "EnableCollider2D", "sceneNode": "owner", "colliderSelect": "Box",
                          "enable": {"var": "up"}})",
                     R"({"up": {"type": "bool", "value": false}})") +
                   R"(]},
      {"name": "Bullet", "position": [-3, 0, 0], "components": [
         {"type": "CircleCollider2D", "radius": 0.2}, {"type": "Rigidbody2D", "velocity": [10, 0]}]}]})");
    s.Frames(30);  // 6 units: straight through the shield
    EXPECT_GT(s.Object("Bullet").GetTransform().GetPosition().x, 2.0f);

    s.Machine("Shield").GetVariables().Find("up")->SetBool(true);
    s.Machine("Shield").SendEvent("GO");
    // The first run left the bullet beyond the shield, so it is put back at the start and given
    // its speed again for a second, equal run.
    s.Object("Bullet").GetTransform().SetPosition({-3, 0, 0});
    s.Get<platform::Rigidbody2D>("Bullet").SetVelocity({10, 0});
    s.Frames(30);
    // With radius 0.2 the bullet's centre should stop near -0.7. The limit of -0.6 leaves room for
    // a little overlap in the solver, yet is far from the 3 it would reach unhindered.
    EXPECT_LT(s.Object("Bullet").GetTransform().GetPosition().x, -0.6f);
    EXPECT_TRUE(s.World().IsTouching(s.Get<platform::Collider2D>("Shield"), s.Get<platform::Collider2D>("Bullet")));
}

} // namespace
