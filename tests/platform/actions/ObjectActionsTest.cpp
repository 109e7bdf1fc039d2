// Object and 2D physics actions: the transform in world and local space, aiming, parenting, finding,
// switching objects and behaviours, rigid-body velocities.
#include "ActionRig.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIText.h"

using namespace actiontest;
using namespace platform;

namespace {

// Checks object and physics actions by loading a JSON scene, running one or two frames and reading
// the result from the scene objects, the machine's variables or the log. Pos gives an object's
// name and world position as one string, such as "Child 8,2,0", so a failed comparison shows both.
// Actions of a state run in their listed order, and the scenes rely on it: readers such as
// GetPosition and GetVelocity2D stand after the actions whose effect they store. One test never
// runs a frame and looks only at the problems reported while loading.
std::string Pos(SceneObject& o) {
    const Vector3 p = o.GetTransform().GetPosition();
    return o.GetName() + " " + FormatGeneral(p.x) + "," + FormatGeneral(p.y) + "," + FormatGeneral(p.z);
}

} // namespace

TEST(ObjectActions, TransformActionsWorkInWorldAndLocalSpaceOnceOrEveryFrame) {
    // For the Mover, "x" replaces that one component of "vector", so it starts at (3, 5, 0) and
    // not at (0, 5, 0). GetPosition comes last and therefore stores the child's place after the
    // parent has turned.
    Rig r(R"([
      {"name": "Parent", "position": [10, 0, 0], "scale": [2, 2, 1], "children": [{"name": "Child"}]},
      {"name": "Mover", "components": [{"type": "StateMachine", "name": "M",
        "variables": {"p": {"type": "vector3"}, "y": {"type": "float"}},
        "states": [{"name": "S", "actions": [
          {"type": "SetPosition", "sceneNode": "Child", "vector": [1, 1, 0], "space": "Local"},
          {"type": "SetPosition", "vector": [0, 5, 0], "x": 3},
          {"type": "Translate", "offset": [4, 0, 0], "perSecond": true, "everyFrame": true},
          {"type": "SetScale", "sceneNode": "Child", "scale": [4, 4, 1], "space": "World"},
          {"type": "SetRotation", "sceneNode": "Parent", "eulerAngles": [0, 0, 90]},
          {"type": "GetPosition", "sceneNode": "Child", "storeVector": {"var": "p"}, "storeY": {"var": "y"},
           "everyFrame": true}]}]}]}])");
    r.Run(2);
    // The child sits at local (1, 1) under a parent at x 10, scaled 2 and turned 90 degrees: world (8, 2).
    EXPECT_EQ(Pos(r.Object("Child")), "Child 8,2,0");
    // A world scale of 4 under a parent scaled by 2 is stored as a local scale of 2; z stays 1
    // because the parent's z scale is 1.
    EXPECT_EQ(r.Object("Child").GetTransform().GetLocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(Pos(r.Object("Mover")), "Mover 5,5,0");  // 3, plus 4 per second of 0.25 s at entry and next frame
    const VariableStore& vars = r.MachineOf("Mover").GetVariables();
    // Compares with the transform's own value instead of (8, 2, 0), so rounding in the rotation
    // cannot make the two differ.
    EXPECT_EQ(vars.Find("p")->GetVector3(), r.Object("Child").GetTransform().GetPosition());
    EXPECT_EQ(vars.Find("y")->GetFloat(), 2.0f);
}

TEST(ObjectActions, LookAt2DParentActivateFindAndEnable) {
    Rig r(R"([
      {"name": "Turret", "components": [{"type": "StateMachine", "name": "M",
        "variables": {"found": {"type": "sceneObject"}},
        "states": [{"name": "S", "actions": [
          {"type": "LookAt2D", "target": "Enemy", "angleOffset": -90},
          {"type": "SetParent", "sceneNode": "Enemy", "parent": "Holder"},
          {"type": "ActivateObject", "sceneNode": "Holder", "activate": false},
          {"type": "FindObject", "withTag": "Boss", "storeResult": {"var": "found"}, "found": "FOUND"},
          {"type": "EnableBehaviour", "sceneNode": "Hud", "behaviour": "UIText", "enable": false, "resetOnExit": true}],
          "transitions": {"FOUND": "Found"}},
          {"name": "Found", "actions": [{"type": "Destroy", "sceneNode": {"var": "found"}}]}]}]},
      {"name": "Enemy", "position": [0, 3, 0]},
      {"name": "Holder", "position": [1, 1, 0]},
      {"name": "Big", "tag": "Boss"},
      {"name": "Hud", "components": [{"type": "UIText"}]}])");
    // One frame is enough for both states: FOUND leads to Found during the entry frame, and
    // Destroy there reads the object that FindObject stored in the machine's variable.
    r.Run(1);
    // +x turned to (0, 3) is 90 degrees; the offset takes 90 off.
    EXPECT_NEAR(r.Object("Turret").GetTransform().GetEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_EQ(r.Object("Enemy").GetParent(), &r.Object("Holder"));
    // Parenting keeps the world position: Enemy stays at (0, 3) although Holder sits at (1, 1), so
    // its local position becomes (-1, 2).
    EXPECT_EQ(Pos(r.Object("Enemy")), "Enemy 0,3,0");
    EXPECT_FALSE(r.Object("Holder").IsActiveSelf());
    EXPECT_EQ(r.engine.GetScene().FindObject("Big"), nullptr);  // found by tag, then destroyed
    // The state was left at once: resetOnExit gave the behaviour its enabled flag back.
    EXPECT_TRUE(r.Object("Hud").GetComponent<UIText>()->IsEnabled());
}

TEST(ObjectActions, AnUnknownBehaviourTypeIsReportedWithTheNearestComponentType) {
    // A suggestion appears only for a near miss: "UItext" differs from UIText in one letter's
    // case, "rigidbody2d" from Rigidbody2D in two. "Nothing" resembles no component closely enough
    // to get one.
    struct Case {
        const char* behaviour;
        const char* problem;  // "" when the type is known
    } cases[] = {
        {"UIText", ""},
        {"UItext", "unknown behaviour type \"UItext\"; did you mean UIText?"},
        {"rigidbody2d", "unknown behaviour type \"rigidbody2d\"; did you mean Rigidbody2D?"},
        {"SetPosition", "unknown behaviour type \"SetPosition\""},  // an action, not a component
        {"Nothing", "unknown behaviour type \"Nothing\""},
    };
    for (const Case& k : cases) {
        // A new Rig per case, used just for its engine and registry; the scene is loaded by hand
        // because the diagnostics are what the test needs.
        Rig r;
        const auto loaded = SceneLoader::LoadText(r.engine, r.registry, R"({"objects": [{"name": "A", "components": [
          {"type": "StateMachine", "states": [{"name": "S", "actions": [
            {"type": "EnableBehaviour", "behaviour": ")" + std::string(k.behaviour) + R"("}]}]}]}]})",
                                                  "s.json", ".");
        const std::string want =
            *k.problem == 0 ? ""
                            : "s.json: /objects/0/components/0/states/0/actions/0/behaviour: " + std::string(k.problem) +
                                  "\n";
        // The whole text is compared, so an additional problem fails the case as much as a missing
        // one.
        EXPECT_EQ(testsupport::Problems(loaded), want) << k.behaviour;
    }
}

TEST(Physics2DActions, VelocitiesAreSetPushedAndRead) {
    // Gravity is off, since it would change the y velocity between frames. StringFormat must
    // follow GetVelocity2D, and Log must follow StringFormat, or a line would show values from the
    // frame before.
    Rig r(R"([{"name": "Ship", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "StateMachine", "name": "M",
         "variables": {"v": {"type": "vector2"}, "speed": {"type": "float"}, "out": {"type": "string"}},
         "states": [{"name": "S", "actions": [
           {"type": "SetVelocity2D", "vector": [3, 0]},
           {"type": "AddForce2D", "force": [0, 4], "mode": "Impulse"},
           {"type": "AddForce2D", "force": [8, 0], "everyFrame": true},
           {"type": "GetVelocity2D", "storeVector": {"var": "v"}, "storeSpeed": {"var": "speed"}, "everyFrame": true},
           {"type": "StringFormat", "format": "{0} {1}", "variables": [{"var": "v"}, {"var": "speed"}],
            "storeResult": {"var": "out"}, "everyFrame": true},
           {"type": "Log", "text": {"var": "out"}, "everyFrame": true}]}]}]},
      {"name": "Rock", "components": [{"type": "StateMachine", "name": "M", "states": [
           {"name": "S", "actions": [{"type": "SetVelocity2D", "vector": [1, 1]}]}]}]}])");
    // A force acts as on a body of unit mass: 8 per second squared over 0.25 s frames adds 2 per frame.
    EXPECT_EQ(r.Run(2), (Trace{"1 (5, 4) 6.403124", "1 W: Rock/M : S : SetVelocity2D : no Rigidbody2D on Rock",
                               "2 (7, 4) 8.062258"}));
}
