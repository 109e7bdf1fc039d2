// Multi-target orthographic tracking, run from scene files with a state machine (16:9 screen, frames of
// 0.125 s so that zoomSpeed 4 interpolates by exactly one half per step).
#include "actions/camera/CameraOrthoTrackTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraSceneRig.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Rigidbody.h"

using cameratest::SceneRig;
using platform::Vector3;

namespace {

/// A main camera "Cam", targets A and B, and a machine on "Director" whose only state tracks with `action`.
std::string Scene(const std::string& action, const std::string& a = "[-20, 3, 0]", const std::string& b = "[20, 3, 5]",
                  const std::string& camera = R"("position": [1, 1, -7.25], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}])",
                  const std::string& extraObjects = "") {
    // The pieces are spliced into the JSON as raw text, so each argument has to be valid where it
    // lands. `camera` supplies the remaining fields of "Cam", and `extraObjects` sits between B
    // and "Director", so a non-empty value must end with a comma. Only A has a Rigidbody, which
    // lets a test move it by velocity. "pad" and "nobody" are there for tests that change an input
    // while the machine runs.
    return R"({"display": {"width": 160, "height": 90}, "time": {"fixedStep": 0.125},
      "objects": [
        {"name": "Cam", "tag": "MainCamera", )" +
           camera + R"(},
        {"name": "A", "position": )" +
           a + R"(, "components": [{"type": "Rigidbody"}]},
        {"name": "B", "position": )" +
           b + R"(},)" + extraObjects + R"(
        {"name": "Director", "components": [{"type": "StateMachine",
          "variables": {"pad": {"type": "float", "value": 2}, "nobody": {"type": "sceneObject"}},
          "states": [{"name": "Track", "actions": [)" +
           action + R"(]}]}]}
      ]})";
}

// Compares with `==` and no tolerance, so a NaN component fails and 0 equals -0. The tests can
// demand this because their positions and midpoints are exact in binary floating point.
void ExpectSameBits(const Vector3& a, const Vector3& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

} // namespace

TEST(CameraOrthoTrackTargets, OneTargetCentresTheCameraAndSettlesAtTheMinimum) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "targets": ["A"], "zoomSpeed": 4})",
                               "[3, 4, 7]", "[0, 0, 0]",
                               R"("position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 20}])")));
    // With padding 2 on each side a single target gives a 4 x 4 box. The height asks for 4 * 0.5 =
    // 2 and the width only for 4 / (16/9) * 0.5 = 1.125, so 2 is the wanted size.
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(1);  // entry: the wanted size is 2 (height branch), half way from 20
    ExpectSameBits(cam.GetTransform().GetPosition(), {3.0f, 4.0f, -10.0f});
    EXPECT_EQ(cam.orthographicSize, 11.0f);
    rig.Frames(1);  // 11 -> 6.5, below the minimum
    EXPECT_EQ(cam.orthographicSize, 8.0f);
    // Every further step starts from 8, goes half way to 2, which is 5, and is raised to 8 again,
    // so the size rests at the minimum.
    rig.Frames(3);
    EXPECT_EQ(cam.orthographicSize, 8.0f);
    ExpectSameBits(cam.GetTransform().GetPosition(), {3.0f, 4.0f, -10.0f});
    EXPECT_FALSE(cam.HasProjectionOverride());
    EXPECT_TRUE(cam.orthographic);
}

// One row of the first-step table. The interpolation factor is zoomSpeed times the 0.125 s frame,
// so 8 gives 1 and 4 gives one half. The minimum is applied after the interpolation: from 5 toward
// 12.375 half way is 8.6875, which a minimum of 10 lifts to 10.
struct SizeCase {
    const char* name;
    float zoomSpeed;
    float startSize;
    float minimum;
    float expected;  // after the entry step
};
// Failures and test lists show the case by its name.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TwoTargetsSize : public ::testing::TestWithParam<SizeCase> {};

// A single frame is run, so the result shows one interpolation from `startSize` and not a settled
// value. The position takes no part in the zoom: it is expected at the midpoint in every case,
// even with speed zero or below.
TEST_P(TwoTargetsSize, FirstStepSize) {
    const SizeCase& c = GetParam();
    SceneRig rig;
    // `std::to_string` writes six decimals, which is lossless for the whole numbers used here. A
    // finer value in a new case would be rounded before it reaches the scene.
    const auto num = [](float v) { return std::to_string(v); };
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "targets": ["A", "B"], "zoomSpeed": )" +
                                   num(c.zoomSpeed) + R"(, "minimumOrthographicSize": )" + num(c.minimum) + "}",
                               "[-20, 3, 0]", "[20, 3, 5]",
                               R"("position": [1, 1, -7.25], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": )" +
                                   num(c.startSize) + "}]")));
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(1);
    // Midway between the targets, the camera's own z kept exactly.
    ExpectSameBits(cam.GetTransform().GetPosition(), {0.0f, 3.0f, -7.25f});
    EXPECT_EQ(cam.orthographicSize, c.expected);
}

// W = 44, H = 4: the width decides, 44 / (16/9) * 0.5 = 12.375.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoTargetsSize,
    ::testing::Values(SizeCase{"FactorOneJumps", 8.0f, 5.0f, 8.0f, 12.375f},
                      SizeCase{"FactorAboveOneJumps", 100.0f, 30.0f, 8.0f, 12.375f},
                      SizeCase{"HalfWay", 4.0f, 5.0f, 8.0f, 8.6875f},
                      SizeCase{"HalfWayBelowMinimum", 4.0f, 5.0f, 10.0f, 10.0f},
                      SizeCase{"ZeroSpeedRaisedToMinimum", 0.0f, 3.0f, 8.0f, 8.0f},
                      SizeCase{"NegativeSpeedRaisedToMinimum", -2.0f, 3.0f, 8.0f, 8.0f},
                      SizeCase{"ZeroSpeedAboveMinimumStays", 0.0f, 30.0f, 8.0f, 30.0f},
                      SizeCase{"MinimumWinsOverAJump", 8.0f, 5.0f, 20.0f, 20.0f}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(CameraOrthoTrackTargets, TargetDepthPlaysNoPart) {
    // With zoomSpeed 4 the size after three steps is still on its way, 5 -> 8.6875 -> 10.53125 ->
    // 11.453125, and above the minimum. A depth that leaked into the box would therefore show up
    // and not be hidden by the limit.
    const std::string action = R"({"type": "CameraOrthoTrackTargets", "targets": ["A", "B"], "zoomSpeed": 4})";
    Vector3 position[3];
    float size[3];
    const char* depths[3][2] = {
        {"[-20, 3, 0]", "[20, 3, 0]"}, {"[-20, 3, 40]", "[20, 3, -3.5]"}, {"[-20, 3, -9]", "[20, 3, 1e6]"}};
    for (int i = 0; i < 3; ++i) {
        SceneRig rig;
        ASSERT_TRUE(rig.Load(Scene(action, depths[i][0], depths[i][1])));
        rig.Frames(3);
        position[i] = rig.CameraOf("Cam").GetTransform().GetPosition();
        size[i] = rig.CameraOf("Cam").orthographicSize;
    }
    for (int i = 1; i < 3; ++i) {
        ExpectSameBits(position[i], position[0]);
        EXPECT_EQ(size[i], size[0]);
    }
    EXPECT_EQ(position[0].z, -7.25f);
}

TEST(CameraOrthoTrackTargets, FollowsMovingTargetsInTheLatePhaseAndSkipsDestroyedOnes) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "targets": ["A", "B"], "zoomSpeed": 8})")));
    // At 0.125 s per fixed step this velocity moves A by (0.5, 0.25) each time. zoomSpeed 8 makes
    // the factor 1, so sizes are reached in one step.
    rig.Object("A").GetComponent<platform::Rigidbody>()->velocity = {4.0f, 2.0f, 0.0f};
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(1);  // entry, before this frame's fixed step moved A
    EXPECT_EQ(cam.GetTransform().GetPosition().x, 0.0f);
    rig.Frames(1);  // the fixed step moved A by (0.5, 0.25) twice; the late step sees the moved target
    const Vector3 a = rig.Object("A").GetTransform().GetPosition();
    EXPECT_EQ(a.x, -19.0f);
    // Midway between A at (-19, 3.5) and B at (20, 3). A camera updated before the fixed step
    // would still see A at -19.5 and stand at 0.25.
    EXPECT_EQ(cam.GetTransform().GetPosition().x, 0.5f);
    EXPECT_EQ(cam.GetTransform().GetPosition().y, 3.25f);

    // The action's list still names B after this, so the next step has to pass over the dead entry
    // and centre on A alone.
    rig.engine.GetScene().Destroy(&rig.Object("B"));
    rig.Frames(1);
    // Read again after the frame because A keeps moving; the copy in `a` is one fixed step old.
    const Vector3 moved = rig.Object("A").GetTransform().GetPosition();
    ExpectSameBits(cam.GetTransform().GetPosition(), {moved.x, moved.y, -7.25f});
    EXPECT_EQ(cam.orthographicSize, 8.0f);  // one target: wanted 2, held at the minimum
}

TEST(CameraOrthoTrackTargets, ParameterChangesTakeEffectAtTheNextStep) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(
        R"({"type": "CameraOrthoTrackTargets", "targets": ["A", "B"], "zoomSpeed": 8, "boundingBoxPadding": {"var": "pad"}})")));
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(2);
    EXPECT_EQ(cam.orthographicSize, 12.375f);
    // The padding is bound to the variable, so the action must read it at each step. Doubling it
    // widens the box from 40 + 2 * 2 = 44 to 40 + 2 * 4 = 48, and 48 / (16/9) * 0.5 = 13.5.
    rig.Var("Director", "pad").SetFloat(4.0f);
    rig.Frames(1);
    EXPECT_EQ(cam.orthographicSize, 13.5f);  // W = 48
}

TEST(CameraOrthoTrackTargets, DrivesTheCameraOfTheGivenObjectInsteadOfTheMainCamera) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "sceneNode": "Side", "targets": ["A", "B"], "zoomSpeed": 8})",
                               "[-20, 3, 0]", "[20, 3, 5]",
                               R"("position": [1, 1, -7.25], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}])",
                               R"({"name": "Side", "position": [9, 9, -2], "components": [{"type": "Camera", "orthographic": true}]},)")));
    // "Side" keeps its own z of -2. Its starting size does not matter, since factor 1 replaces it
    // at once, while "Cam" must keep every value from the scene.
    rig.Frames(2);
    ExpectSameBits(rig.CameraOf("Side").GetTransform().GetPosition(), {0.0f, 3.0f, -2.0f});
    EXPECT_EQ(rig.CameraOf("Side").orthographicSize, 12.375f);
    ExpectSameBits(rig.CameraOf("Cam").GetTransform().GetPosition(), {1.0f, 1.0f, -7.25f});
    EXPECT_EQ(rig.CameraOf("Cam").orthographicSize, 5.0f);
}

TEST(CameraOrthoTrackTargets, NoTargetPresentLeavesTheCameraUnchanged) {
    SceneRig rig;
    // Covers both kinds of absent target: a variable that holds no object and a literal null in
    // the list.
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "targets": [{"var": "nobody"}, null]})")));
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(4);
    ExpectSameBits(cam.GetTransform().GetPosition(), {1.0f, 1.0f, -7.25f});
    EXPECT_EQ(cam.orthographicSize, 5.0f);
    // The action has to stay active while it has nothing to track. Once the variable names B, the
    // next step centres on it, and the null entry beside it is still ignored.
    rig.Var("Director", "nobody").SetSceneObject(&rig.Object("B"));
    rig.Frames(1);
    ExpectSameBits(cam.GetTransform().GetPosition(), {20.0f, 3.0f, -7.25f});
}

// An empty list has a defined behaviour (the camera is left alone), so the file check only warns.
TEST(CameraOrthoTrackTargets, TargetsLeftOutAreAWarningOfTheFileCheck) {
    SceneRig rig;
    const std::string problems = rig.Problems(Scene(R"({"type": "CameraOrthoTrackTargets"})"));
    EXPECT_NE(problems.find("/actions/0/targets: warning: CameraOrthoTrackTargets: required parameter \"targets\" is "
                            "not set"),
              std::string::npos)
        << problems;
    // The same scene must load, which shows that the problem reported above does not block it.
    EXPECT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets"})")));
}

TEST(CameraOrthoTrackTargets, InfinitePaddingNeverMakesTheCameraNonFinite) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraOrthoTrackTargets", "targets": ["A", "B"], "boundingBoxPadding": {"var": "pad"}})")));
    // Set before the first frame, so the entry step already meets the infinite box. Both position
    // and size must stay at their starting values, not just the size that the padding feeds.
    rig.Var("Director", "pad").SetFloat(INFINITY);
    rig.Frames(3);
    platform::Camera& cam = rig.CameraOf("Cam");
    ExpectSameBits(cam.GetTransform().GetPosition(), {1.0f, 1.0f, -7.25f});
    EXPECT_EQ(cam.orthographicSize, 5.0f);
}

// Built in code: a target list that was never set, and a scene with no camera at all until one appears.
TEST(CameraOrthoTrackTargets, WithoutTargetsOrCameraNothingHappensUntilAMainCameraAppears) {
    platform::Engine engine;
    // No rig sets up this engine, so the frame length is given by hand.
    engine.GetTime().SetFrameDelta(0.125f);
    platform::Scene& scene = engine.GetScene();
    platform::SceneObject* target = scene.CreateObject("T");
    target->GetTransform().SetPosition({2.0f, -1.0f, 0.0f});
    auto* machine = scene.CreateObject("Director")->AddComponent<platform::StateMachine>();
    auto& unset = machine->AddState("Track").AddAction<game::CameraOrthoTrackTargets>();
    // The second action joins the same state, so the one with an empty list runs beside it and
    // must not disturb it.
    auto& tracking = machine->GetStates()[0]->AddAction<game::CameraOrthoTrackTargets>();
    tracking.targets.emplace_back(target);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_TRUE(unset.targets.empty());
    // Two frames without a camera leave the reference empty. The lookup must be repeated on later
    // steps, or the camera created below would never be picked up.
    EXPECT_FALSE(tracking._camera);

    platform::SceneObject* camObject = scene.CreateObject("Late camera");
    camObject->SetTag("MainCamera");
    camObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* cam = camObject->AddComponent<platform::Camera>();
    cam->orthographic = true;
    engine.RunFrame();
    ExpectSameBits(cam->GetTransform().GetPosition(), {2.0f, -1.0f, -10.0f});
    // One target wants size 2, so the expected 8 is the default minimum.
    EXPECT_EQ(cam->orthographicSize, 8.0f);
}
