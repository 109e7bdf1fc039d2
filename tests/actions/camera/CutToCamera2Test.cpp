// Camera cut: which cameras end enabled and tagged after entry and exit, and the errors for a missing
// object or camera.
#include "actions/camera/CutToCamera2.h"

#include <gtest/gtest.h>

#include <string>

#include "CameraSceneRig.h"

using cameratest::SceneRig;
using game::CutToCamera2;
using platform::Camera;

namespace {

/// Cameras "Cam1" (main unless `cam1Tag` says otherwise) and "Cam2" (disabled, untagged), an object "Plain"
/// without a camera, and a machine "M" on "Director": state Cut holds `action`; "BACK" leads to Idle and
/// "GO" back to Cut.
std::string Scene(const std::string& action, const std::string& cam1Tag = "MainCamera") {
    // The action text goes in verbatim, so it must be one complete JSON object. Cam2 starts
    // disabled and untagged so that being enabled and tagged can be told from its loaded state.
    // The variable "nothing" has no value and so stands for a missing object.
    return R"({"display": {"width": 160, "height": 90},
      "objects": [
        {"name": "Cam1", "tag": ")" +
           cam1Tag + R"(", "components": [{"type": "Camera"}]},
        {"name": "Cam2", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Plain"},
        {"name": "Director", "components": [{"type": "StateMachine", "name": "M", "startState": "Cut",
          "events": ["BACK", "GO"],
          "variables": {"target": {"type": "sceneObject", "value": "Cam2"}, "nothing": {"type": "sceneObject"}},
          "states": [{"name": "Cut", "actions": [)" +
           action + R"(], "transitions": {"BACK": "Idle"}},
                     {"name": "Idle", "transitions": {"GO": "Cut"}}]}]}
      ]})";
}

// A comma already follows the type, so `fields` must hold at least one JSON member, written
// without braces; an empty string would give invalid JSON.
std::string Cut(const std::string& fields) { return R"({"type": "CutToCamera2", )" + fields + "}"; }

struct Cams {
    bool cam1;
    bool cam2;
};

// Reads the enabled flags alone. Tags and the main camera are separate matters that the tests
// check on their own.
Cams Enabled(SceneRig& rig) { return {rig.CameraOf("Cam1").IsEnabled(), rig.CameraOf("Cam2").IsEnabled()}; }

// Uses EXPECT rather than ASSERT, so a wrong first flag still lets the second be reported. `when`
// tells apart the several calls made within one test.
void ExpectEnabled(SceneRig& rig, bool cam1, bool cam2, const char* when) {
    const Cams c = Enabled(rig);
    EXPECT_EQ(c.cam1, cam1) << when;
    EXPECT_EQ(c.cam2, cam2) << when;
}

} // namespace

TEST(CutToCamera2, CutsToTheNewCameraMakesItMainAndFinishes) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": "Cam2")"))));
    rig.Frames(1);
    ExpectEnabled(rig, false, true, "after entry");
    EXPECT_EQ(rig.Object("Cam2").GetTag(), "MainCamera");
    // Cam1 still carries the MainCamera tag here but is disabled, so the look-up passes over it
    // and finds Cam2.
    EXPECT_EQ(Camera::GetMain(rig.engine.GetScene()), &rig.CameraOf("Cam2"));
    // Fetch the action while Cut is active: Idle has no actions, so the at(0) in ActiveAction
    // would fail after BACK.
    auto& action = rig.ActiveAction<CutToCamera2>("Director");
    EXPECT_TRUE(action.IsFinished());
    // The old camera is remembered even though cutBackOnExit is not set; the flag decides whether
    // the exit uses it.
    EXPECT_EQ(action.oldCamera.Get(), &rig.CameraOf("Cam1"));
    rig.Machine("Director").SendEvent("BACK");
    ExpectEnabled(rig, false, true, "after exit without cut back");
    EXPECT_TRUE(rig.engine.GetLog().GetLines().empty());
}

// Cam1 keeps its tag but is disabled, and Cam2 is enabled but untagged. Being main takes both, so
// GetMain returns null.
TEST(CutToCamera2, WithoutMakeMainCameraTheTagStaysAndNoCameraIsMain) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": "Cam2", "makeMainCamera": false)"))));
    rig.Frames(1);
    ExpectEnabled(rig, false, true, "after entry");
    EXPECT_EQ(rig.Object("Cam2").GetTag(), "Untagged");
    EXPECT_EQ(Camera::GetMain(rig.engine.GetScene()), nullptr);
}

// The exit swaps the enabled flags back but leaves Cam2 tagged. Both objects then carry
// MainCamera, and GetMain settles on Cam1 because it is the enabled one.
TEST(CutToCamera2, CutBackOnExitRestoresTheOldCameraButNotTheTags) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": "Cam2", "cutBackOnExit": true)"))));
    rig.Frames(1);
    ExpectEnabled(rig, false, true, "after entry");
    rig.Machine("Director").SendEvent("BACK");
    ExpectEnabled(rig, true, false, "after exit");
    EXPECT_EQ(rig.Object("Cam2").GetTag(), "MainCamera");
    EXPECT_EQ(rig.Object("Cam1").GetTag(), "MainCamera");
    EXPECT_EQ(Camera::GetMain(rig.engine.GetScene()), &rig.CameraOf("Cam1"));
}

// Old and new camera are the same object here. Disabling comes before enabling, so Cam1 ends
// enabled both at entry and at exit; the reverse order would leave it off.
TEST(CutToCamera2, CuttingToTheMainCameraItselfKeepsItEnabled) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": "Cam1", "cutBackOnExit": true)"))));
    rig.Frames(1);
    ExpectEnabled(rig, true, false, "after entry");
    rig.Machine("Director").SendEvent("BACK");
    ExpectEnabled(rig, true, false, "after exit");
}

// Cam1 is loaded as Untagged, so there is no main camera to remember or disable. Entry enables
// Cam2 beside Cam1, and the exit disables Cam2 with no old camera to enable, which leaves Cam1 as
// it was.
TEST(CutToCamera2, WithoutAMainCameraOnlyTheNewOneIsSwitched) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": "Cam2", "cutBackOnExit": true)"), "Untagged")));
    rig.Frames(1);
    ExpectEnabled(rig, true, true, "after entry");
    EXPECT_EQ(rig.ActiveAction<CutToCamera2>("Director").oldCamera.Get(), nullptr);
    rig.Machine("Director").SendEvent("BACK");
    ExpectEnabled(rig, true, false, "after exit: the new camera off, nothing enabled");
}

// `camera` is a raw JSON value, so a plain object name needs its own quotes inside the string.
// `error` is the message without the prefix that the engine log puts before it.
struct ErrorCase {
    const char* name;
    const char* camera;
    const char* error;
};
// Failures and test lists show the case by its name.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CutErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CutErrors, AreLoggedThroughTheActionAndSwitchNothing) {
    const ErrorCase& c = GetParam();
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(std::string(R"("cutBackOnExit": true, "camera": )") + c.camera))));
    // The second frame shows that the failure is not logged again: the action stays unfinished,
    // yet the error count below must remain one.
    rig.Frames(2);
    ExpectEnabled(rig, true, false, "after entry");
    auto& action = rig.ActiveAction<CutToCamera2>("Director");
    EXPECT_FALSE(action.IsFinished());
    EXPECT_EQ(rig.ActiveState("Director"), "Cut");
    const auto errors = rig.engine.GetLog().GetTexts(platform::LogLevel::Error);
    // Must be an ASSERT, since the next line indexes the first entry.
    ASSERT_EQ(errors.size(), 1u);
    // The engine log prefixes the message with object/machine, state and action. The machine's own
    // log, checked below, keeps the bare text and holds the action name in a separate field.
    EXPECT_EQ(errors[0], std::string("Director/M : Cut : CutToCamera2 : ") + c.error);
    const auto& entries = rig.Machine("Director").GetLogEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, platform::LogLevel::Error);
    EXPECT_EQ(entries[0].text, c.error);
    EXPECT_EQ(entries[0].action, "CutToCamera2");

    rig.Machine("Director").SendEvent("BACK");  // nothing to cut back from, nothing remembered
    ExpectEnabled(rig, true, false, "after exit");
}

// "nothing" resolves to no object at all, while "Plain" exists but has no Camera component, so the
// two cases reach different messages.
INSTANTIATE_TEST_SUITE_P(Cases, CutErrors,
                         ::testing::Values(ErrorCase{"NoObject", R"({"var": "nothing"})", "Missing sceneNode!"},
                                           ErrorCase{"NoCamera", R"("Plain")", "Missing camera!"}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Runs the same state twice: a good entry that remembers Cam1, then one whose target has no
// camera. The failed entry must not clear or replace the remembered camera, because the exit after
// it still uses it.
TEST(CutToCamera2, AFailedEntryKeepsTheCameraRememberedByTheLastGoodOne) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Cut(R"("camera": {"var": "target"}, "cutBackOnExit": true)"))));
    rig.Frames(1);
    platform::StateMachine& m = rig.Machine("Director");
    ExpectEnabled(rig, false, true, "after the good entry");
    m.SendEvent("BACK");
    ExpectEnabled(rig, true, false, "after its exit");

    rig.Var("Director", "target").SetSceneObject(&rig.Object("Plain"));
    // Cam1 was enabled again by the first exit. Turning it off by hand makes the second exit's
    // effect visible; otherwise the last check would hold even if that exit did nothing.
    rig.CameraOf("Cam1").SetEnabled(false);
    // The entry runs inside SendEvent, so its error can be checked at once without another frame.
    m.SendEvent("GO");
    EXPECT_EQ(rig.engine.GetLog().GetTexts(platform::LogLevel::Error).size(), 1u);
    auto& action = rig.ActiveAction<CutToCamera2>("Director");
    // The object has already been replaced by Plain although the entry failed; the old camera is
    // the part that survives.
    EXPECT_EQ(action._go.Get(), &rig.Object("Plain"));
    EXPECT_EQ(action.oldCamera.Get(), &rig.CameraOf("Cam1"));
    m.SendEvent("BACK");
    ExpectEnabled(rig, true, false, "the remembered camera enabled, nothing disabled");
}

// Calls the static helper directly on two cameras built in an empty scene, with no scene file or
// state machine involved.
TEST(SwitchCamera, DisablesTheFirstThenEnablesTheSecondSkippingMissingOnes) {
    platform::Engine engine;
    Camera* a = engine.GetScene().CreateObject("A")->AddComponent<Camera>();
    Camera* b = engine.GetScene().CreateObject("B")->AddComponent<Camera>();
    const struct {
        Camera* camera1;
        Camera* camera2;
        bool aAfter;
        bool bAfter;
    } cases[] = {{nullptr, nullptr, true, false}, {a, nullptr, false, false}, {nullptr, b, true, true},
                 {a, a, true, false},             {a, b, false, true}};
    // The cases share both cameras, so A is switched on and B off before each call. For {a, a}, A
    // goes off and then on and ends enabled; for {nullptr, b}, A is left alone and both end
    // enabled.
    for (const auto& c : cases) {
        a->SetEnabled(true);
        b->SetEnabled(false);
        CutToCamera2::SwitchCamera(c.camera1, c.camera2);
        EXPECT_EQ(a->IsEnabled(), c.aAfter);
        EXPECT_EQ(b->IsEnabled(), c.bAfter);
    }
}
