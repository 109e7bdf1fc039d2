// Projection animation: the per-frame interpolation of the projection matrix, driven by the engine's frame
// delta (0.25 s frames), its end, duration 0 and negative, the target matrix's inputs and the fallbacks.
#include "actions/camera/CameraAnimateToPerspective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraSceneRig.h"
#include "platform/math/Matrix4x4.h"

using cameratest::SceneRig;
using game::CameraAnimateToPerspective;
using platform::Matrix4x4;

namespace {

constexpr float kScreenAspect = 160.0f / 90.0f;

/// A main camera "Cam" (orthographic, size 5, near 0.3, far 1000 unless `cameraFields` says otherwise), an
/// object "Plain" without a camera, and a machine on "Director": state Anim holds `action` and goes to Done
/// on "DONE".
std::string Scene(const std::string& action, const std::string& cameraFields = R"("orthographic": true)",
                  const std::string& cameraTag = "MainCamera") {
    return R"({"display": {"width": 160, "height": 90},
      "objects": [
        {"name": "Cam", "tag": ")" +
           cameraTag + R"(", "position": [0, 0, -10], "components": [{"type": "Camera", )" + cameraFields + R"(}]},
        {"name": "Plain"},
        {"name": "Director", "components": [{"type": "StateMachine", "name": "M",
          "variables": {"nothing": {"type": "sceneObject"}},
          "states": [{"name": "Anim", "actions": [)" +
           action + R"(], "transitions": {"DONE": "Done"}}, {"name": "Done"}]}]}
      ]})";
}

std::string Action(const std::string& fields) {
    return R"({"type": "CameraAnimateToPerspective", "camera": "Cam", "transitionDoneEvent": "DONE")" +
           (fields.empty() ? std::string() : ", " + fields) + "}";
}

void ExpectSameBits(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a[i], b[i]) << "element " << i;
    }
}

} // namespace

TEST(CameraAnimateToPerspective, EachFrameClosesTheElapsedFractionOfTheRemainingGap) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Action(R"("fov": 60, "duration": 1)")), 0.25f));
    platform::Camera& cam = rig.CameraOf("Cam");
    const Matrix4x4 start = cam.GetProjectionMatrix();
    const Matrix4x4 target = Matrix4x4::Perspective(60.0f, kScreenAspect, 0.3f, 1000.0f);

    rig.Frames(1);  // entry at game time 0.25: nothing written yet
    EXPECT_FALSE(cam.HasProjectionOverride());
    ExpectSameBits(rig.ActiveAction<CameraAnimateToPerspective>("Director")._perspMatrix, target);

    Matrix4x4 expected = start;
    for (float elapsed : {0.25f, 0.5f, 0.75f}) {
        rig.Frames(1);
        expected = CameraAnimateToPerspective::MatrixLerp(expected, target, elapsed);
        ExpectSameBits(cam.GetProjectionMatrix(), expected);
        EXPECT_EQ(rig.ActiveState("Director"), "Anim");
    }
    // 0.75 x 0.5 x 0.25 of every element's first distance is left.
    for (int i = 0; i < 16; ++i) {
        const float first = target[i] - start[i];
        EXPECT_NEAR(target[i] - cam.GetProjectionMatrix()[i], 0.09375f * first, 1e-6f * std::fabs(first) + 1e-7f)
            << "element " << i;
    }

    rig.Frames(1);  // elapsed 1.0: the event fires, nothing is written
    ExpectSameBits(cam.GetProjectionMatrix(), expected);
    EXPECT_EQ(rig.ActiveState("Director"), "Done");
    EXPECT_TRUE(cam.orthographic);
}

TEST(CameraAnimateToPerspective, StandingGameTimeKeepsClosingTheSameFractionAndNeverEnds) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Action(R"("duration": 1)")), 0.25f));
    platform::Camera& cam = rig.CameraOf("Cam");
    const Matrix4x4 target = Matrix4x4::Perspective(60.0f, kScreenAspect, 0.3f, 1000.0f);
    rig.Frames(2);  // entry, then one step at elapsed 0.25
    rig.engine.GetTime().SetTimeScale(0.0f);
    Matrix4x4 expected = cam.GetProjectionMatrix();
    for (int frame = 0; frame < 20; ++frame) {
        rig.Frames(1);
        expected = CameraAnimateToPerspective::MatrixLerp(expected, target, 0.25f);
    }
    ExpectSameBits(cam.GetProjectionMatrix(), expected);
    EXPECT_EQ(rig.ActiveState("Director"), "Anim");
    EXPECT_NEAR(cam.GetProjectionMatrix().At(0, 0), target.At(0, 0), 5e-3f);  // 0.75^21 of the first gap
}

TEST(CameraAnimateToPerspective, DurationZeroWritesTheExactTargetAndFinishesAtEntry) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Action(R"("fov": 45, "duration": 0)")), 0.25f));
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(1);
    const Matrix4x4 target = Matrix4x4::Perspective(45.0f, kScreenAspect, 0.3f, 1000.0f);
    ExpectSameBits(cam.GetProjectionMatrix(), target);
    EXPECT_EQ(rig.ActiveState("Director"), "Done");
    rig.Frames(2);
    ExpectSameBits(cam.GetProjectionMatrix(), target);
}

TEST(CameraAnimateToPerspective, NegativeDurationFiresAtTheFirstStepWithoutWriting) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Action(R"("duration": -2)")), 0.25f));
    platform::Camera& cam = rig.CameraOf("Cam");
    rig.Frames(1);
    EXPECT_EQ(rig.ActiveState("Director"), "Anim");
    rig.Frames(1);
    EXPECT_EQ(rig.ActiveState("Director"), "Done");
    EXPECT_FALSE(cam.HasProjectionOverride());
}

struct TargetCase {
    const char* name;
    std::string fields;        // of the action
    std::string cameraFields;  // of the camera
    float fov, zNear, zFar;    // the target matrix expected
};
// Failures and test lists show the case by its name.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class TargetMatrix : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetMatrix, IsTheEnginePerspectiveOfTheScreenAspect) {
    const TargetCase& c = GetParam();
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Action(c.fields), c.cameraFields)));
    rig.Frames(1);
    ExpectSameBits(rig.ActiveAction<CameraAnimateToPerspective>("Director")._perspMatrix,
                   Matrix4x4::Perspective(c.fov, kScreenAspect, c.zNear, c.zFar));
}

// The camera's viewport is half the screen wide in every case: its own aspect never enters the matrix.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetMatrix,
    ::testing::Values(
        TargetCase{"NearAndFarNoneTakeTheCameras", R"("fov": 30, "near": null, "far": null)",
                   R"("orthographic": true, "nearClipPlane": 0.5, "farClipPlane": 200, "rect": [0, 0, 0.5, 1])", 30.0f,
                   0.5f, 200.0f},
        TargetCase{"NearAndFarLeftOutTakeTheCameras", R"("fov": 75)",
                   R"("nearClipPlane": 2, "farClipPlane": 90, "rect": [0, 0, 0.5, 1])", 75.0f, 2.0f, 90.0f},
        TargetCase{"NearAndFarGiven", R"("fov": 20, "near": 1.5, "far": 64)",
                   R"("orthographic": true, "nearClipPlane": 0.5, "farClipPlane": 200, "rect": [0, 0, 0.5, 1])", 20.0f,
                   1.5f, 64.0f},
        TargetCase{"OnlyFarGiven", R"("far": 10)", R"("nearClipPlane": 0.25, "rect": [0, 0, 0.5, 1])", 60.0f, 0.25f,
                   10.0f}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST(CameraAnimateToPerspective, FallsBackToTheMainCameraSilently) {
    for (const std::string camera : {R"({"var": "nothing"})", R"("Plain")"}) {
        SceneRig rig;
        ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraAnimateToPerspective", "duration": 0, "transitionDoneEvent": "DONE", "camera": )" +
                                   camera + "}")));
        rig.Frames(1);
        EXPECT_TRUE(rig.CameraOf("Cam").HasProjectionOverride()) << camera;
        EXPECT_EQ(rig.ActiveState("Director"), "Done") << camera;
        EXPECT_TRUE(rig.engine.GetLog().GetLines().empty()) << camera;
    }
}

TEST(CameraAnimateToPerspective, WithoutAnyCameraNothingHappensAndAWarningSaysWhy) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "CameraAnimateToPerspective", "duration": 0, "camera": "Plain", "transitionDoneEvent": "DONE"})",
                               R"("orthographic": true)", "Untagged")));
    rig.Frames(3);
    EXPECT_FALSE(rig.CameraOf("Cam").HasProjectionOverride());
    EXPECT_EQ(rig.ActiveState("Director"), "Anim");
    const auto warnings = rig.engine.GetLog().GetTexts(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Director/M : Anim : CameraAnimateToPerspective : No camera to animate.");
}

// No finite target: nothing is ever written, one warning, but the event and the finish come exactly when
// they would with finite settings (0.25 s frames; the entry frame is frame 1).
TEST(CameraAnimateToPerspective, SettingsWithoutAFiniteMatrixLeaveTheCameraAloneButFinishOnTime) {
    const struct {
        std::string fields;
        int framesInAnim;  // frames after which the state is still Anim
        bool finite;
    } cases[] = {
        {R"("fov": 0, "duration": 0)", 0, false},              // done at entry
        {R"("near": 5, "far": 5, "duration": 0.5)", 2, false},  // entry, elapsed 0.25; done at elapsed 0.5
        {R"("fov": 30, "duration": 0.5)", 2, true},             // finite settings, for comparison
    };
    for (const auto& c : cases) {
        SceneRig rig;
        ASSERT_TRUE(rig.Load(Scene(Action(c.fields)), 0.25f));
        for (int frame = 1; frame <= c.framesInAnim; ++frame) {
            rig.Frames(1);
            EXPECT_EQ(rig.ActiveState("Director"), "Anim") << c.fields << " frame " << frame;
        }
        rig.Frames(1);
        EXPECT_EQ(rig.ActiveState("Director"), "Done") << c.fields;
        rig.Frames(2);
        EXPECT_EQ(rig.CameraOf("Cam").HasProjectionOverride(), c.finite) << c.fields;
        const auto warnings = rig.engine.GetLog().GetTexts(platform::LogLevel::Warning);
        if (!c.finite) {
            ASSERT_EQ(warnings.size(), 1u) << c.fields;
            EXPECT_EQ(warnings[0], "Director/M : Anim : CameraAnimateToPerspective : The perspective settings give "
                                   "no finite projection.");
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

TEST(MatrixLerp, InterpolatesEveryElementWithTheFactorLimitedToZeroToOne) {
    Matrix4x4 from;
    Matrix4x4 to;
    for (int i = 0; i < 16; ++i) {
        from[i] = static_cast<float>(i) - 4.0f;
        to[i] = static_cast<float>(i * i) * 0.5f;
    }
    const struct {
        float time;
        float weight;  // of `to`
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        const Matrix4x4 r = CameraAnimateToPerspective::MatrixLerp(from, to, c.time);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(r[i], from[i] + (to[i] - from[i]) * c.weight) << "time " << c.time << " element " << i;
        }
    }
    // Three steps of 0.25, 0.5 and 0.75 toward 16 from 0 leave 0.09375 of the distance (exact in floats).
    Matrix4x4 m;
    Matrix4x4 sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen[i] = 16.0f;
    }
    for (float t : {0.25f, 0.5f, 0.75f}) {
        m = CameraAnimateToPerspective::MatrixLerp(m, sixteen, t);
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(16.0f - m[i], 0.09375f * 16.0f);
    }
}
