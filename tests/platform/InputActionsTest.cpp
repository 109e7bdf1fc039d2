// The input actions in their machines, frame by frame: each test feeds the input map and compares the whole
// trace of states and variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/fsm/VariableJson.h"
#include "platform/runtime/Engine.h"
#include "../support/SceneText.h"

using namespace platform;

namespace {

using Trace = std::vector<std::string>;

// The sizes make one pixel one world unit: an orthographic size of 5 is half the view height, so
// 10 units cover the 10 pixels, and 20 units the 20 pixels across. The camera looks at the middle,
// which puts pixel (10, 5) at world (0, 0). There is no "input" key, so the default map with its
// "fire", "horizontal" and "move" applies. Both machines sit on one object and run in the same
// frames.
const char* const kScene = R"({
  "display": {"width": 20, "height": 10},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
    {"name": "Ship", "components": [
      {"type": "StateMachine", "name": "Pilot",
       "variables": {"fired": {"type": "bool"}, "held": {"type": "bool"}, "released": {"type": "bool"},
                     "h": {"type": "float"}, "move": {"type": "vector2"}, "speed": {"type": "float"}},
       "states": [
         {"name": "Idle", "actions": [
            {"type": "GetAxis", "multiplier": 2, "store": {"var": "h"}},
            {"type": "GetAxis2D", "storeVector": {"var": "move"}, "storeMagnitude": {"var": "speed"}},
            {"type": "GetButtonDown", "sendEvent": "FIRE", "storeResult": {"var": "fired"}}],
          "transitions": {"FIRE": "Firing"}},
         {"name": "Firing", "actions": [
            {"type": "GetButton", "storeResult": {"var": "held"}},
            {"type": "GetButtonUp", "sendEvent": "DONE", "storeResult": {"var": "released"}}],
          "transitions": {"DONE": "Idle"}}]},
      {"type": "StateMachine", "name": "Touch",
       "variables": {"screen": {"type": "vector2"}, "world": {"type": "vector3"}, "down": {"type": "bool"}},
       "states": [
         {"name": "Up", "actions": [
            {"type": "GetPointer", "storeScreenPosition": {"var": "screen"}, "storeWorldPosition": {"var": "world"},
             "storeIsDown": {"var": "down"}, "downEvent": "DOWN"}],
          "transitions": {"DOWN": "Down"}},
         {"name": "Down", "actions": [
            {"type": "GetPointer", "camera": "Cam", "planeZ": 1, "storeScreenPosition": {"var": "screen"},
             "storeWorldPosition": {"var": "world"}, "storeIsDown": {"var": "down"}, "upEvent": "UP"}],
          "transitions": {"UP": "Up"}}]}
    ]}
  ]})";

// Loads the scene once for each test. The engine is declared after the registry and is therefore
// destroyed before it.
struct Rig {
    Registry registry;
    Engine engine;
    Rig() {
        app::RegisterAllTypes(registry);
        // A fatal ASSERT cannot stand here, since it returns from the function in a way a
        // constructor does not allow.
        EXPECT_TRUE(testsupport::LoadSceneText(engine, registry, kScene));
    }
    InputMap& Map() { return engine.GetInputMap(); }
    // "Machine:State name=value ..." after one frame.
    std::string Frame(const std::string& machine) {
        // This advances the whole engine, both machines included, and not just the one asked for.
        // Input set before the call is what the actions read in this frame, and asking for the
        // second machine would cost another frame.
        engine.RunFrame();
        for (StateMachine* m : engine.GetScene().FindObject("Ship")->GetComponents<StateMachine>()) {
            if (m->name != machine) continue;
            std::string s = m->GetActiveStateName();
            // The variables come out in the order of their names, as the expected lines show, and
            // not in the order the scene lists them.
            for (const auto& v : m->GetVariables().GetAll()) s += " " + v->GetName() + "=" + DumpVariableValue(*v).dump();
            return s;
        }
        // A wrong name yields a text that matches no expected line, so the comparison fails and
        // shows the cause.
        return "no machine " + machine;
    }
};

} // namespace

// In the second frame the axis at 0.5 gives h=1.0 through the multiplier of 2, while GetAxis2D has
// none and stores 0.5, which "move" takes from "horizontal". The press moves the machine to Firing
// within that same frame, so `fired` and `held` turn true together. In the fourth frame (1, 1) is
// cut to unit length, 0.7071 on each axis, and the measured length is 0.99999994 because of float
// rounding.
TEST(InputActions, ButtonDownLeadsInButtonAndButtonUpLeadOutAndAxesAreReadEveryFrame) {
    Rig r;
    Trace t;
    t.push_back(r.Frame("Pilot"));
    r.Map().PressButton("fire");
    r.Map().SetAxis("horizontal", 0.5f);
    t.push_back(r.Frame("Pilot"));  // the axes are read, then the press fires; Firing's GetButton reads it at entry
    // Set while Firing is active, so nothing stores it until Idle is entered again two frames
    // later.
    r.Map().SetAxis2D("move", {1.0f, 1.0f});
    t.push_back(r.Frame("Pilot"));  // still held; Idle no longer runs, so h and move keep their values
    r.Map().ReleaseButton("fire");
    t.push_back(r.Frame("Pilot"));  // let go: back to Idle, whose actions read at entry (a 2D axis is cut to
                                    // unit length); GetButtonDown stores false
    r.Map().SetAxis("horizontal", 0.0f);
    // Only h falls to 0: "move" was given a value of its own above and keeps it, whatever
    // "horizontal" does.
    t.push_back(r.Frame("Pilot"));
    EXPECT_EQ(t, (Trace{
                     "Idle fired=false h=0.0 held=false move=[0.0,0.0] released=false speed=0.0",
                     "Firing fired=true h=1.0 held=true move=[0.5,0.0] released=false speed=0.5",
                     "Firing fired=true h=1.0 held=true move=[0.5,0.0] released=false speed=0.5",
                     "Idle fired=false h=1.0 held=false move=[0.70710677,0.70710677] released=true speed=0.99999994",
                     "Idle fired=false h=0.0 held=false move=[0.70710677,0.70710677] released=true speed=0.99999994",
                 }));
}

// Pixel (15, 7.5) lies 5 right of and 2.5 above the middle, which gives world (5, 2.5) but for
// float rounding, and pixel (0, 0) gives (-10, -5). The z value tells which state did the reading:
// Up leaves planeZ out and gets 0, while Down sets it to 1.
TEST(InputActions, PointerGivesScreenAndWorldPositionAndDownAndUpEvents) {
    Rig r;
    Trace t;
    r.Map().SetPointer({15.0f, 7.5f});
    t.push_back(r.Frame("Touch"));  // moved, not held: the main camera maps it onto z = 0
    r.Map().Touch(InputMap::TouchPhase::Down, {10.0f, 5.0f});
    t.push_back(r.Frame("Touch"));  // down: Down's GetPointer maps through Cam onto z = 1 at entry
    r.Map().Touch(InputMap::TouchPhase::Move, {0.0f, 0.0f});
    t.push_back(r.Frame("Touch"));
    // The release is handled within the frame: Down sends UP, then Up's GetPointer reads again at
    // entry. That is why the last line already has z = 0 for the same pixel.
    r.Map().Touch(InputMap::TouchPhase::Up, {0.0f, 0.0f});
    t.push_back(r.Frame("Touch"));
    EXPECT_EQ(t, (Trace{
                     "Up down=false screen=[15.0,7.5] world=[4.9999995,2.4999998,0.0]",
                     "Down down=true screen=[10.0,5.0] world=[0.0,0.0,1.0]",
                     "Down down=true screen=[0.0,0.0] world=[-9.999999,-4.9999995,1.0]",
                     "Up down=false screen=[0.0,0.0] world=[-9.999999,-4.9999995,0.0]",
                 }));
}

TEST(InputActions, ANameTheMapLacksReadsAtRestWithOneWarningPerEntry) {
    Rig r;
    // This has to follow the load in the Rig, so that the actions look up names that the map in
    // force no longer has.
    r.Map().SetBindings(InputBindings{});  // a later map without the scene's names
    r.Map().PressButton("fire");
    r.Frame("Pilot");
    r.Frame("Pilot");
    // The third frame in the same state. The press of "fire" has no effect because the button is
    // not in the map, so the machine stays in Idle with its values at rest.
    EXPECT_EQ(r.Frame("Pilot"), "Idle fired=false h=0.0 held=false move=[0.0,0.0] released=false speed=0.0");
    // Three frames give three warnings and not nine, one for each action that looks up a name.
    // Firing's actions add none because that state is never entered, and the Touch machine asks
    // for no named input.
    EXPECT_EQ(r.engine.GetLog().GetTexts(LogLevel::Warning),
              (std::vector<std::string>{"Ship/Pilot : Idle : GetAxis : no axis \"horizontal\" in the input map",
                                        "Ship/Pilot : Idle : GetAxis2D : no 2D axis \"move\" in the input map",
                                        "Ship/Pilot : Idle : GetButtonDown : no button \"fire\" in the input map"}));
}
