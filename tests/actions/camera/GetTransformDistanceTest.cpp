// Transform distance: the table of measurements, signed local offsets with a scaled target, and the cases
// that write nothing.
#include "actions/camera/GetTransformDistance.h"

#include <gtest/gtest.h>

#include <string>

#include "CameraSceneRig.h"

using cameratest::SceneRig;

namespace {

/// "First" at (1, 2, 3) carries machine "M" whose state Measure holds `action`; "Target" sits at (4, 6, 3)
/// with `targetScale`. Variable "d" is preset to 99.
std::string Scene(const std::string& action, const std::string& targetScale = "[1, 1, 1]") {
    // The preset 99 marks a result that was never written, as no measurement in these tests gives
    // that value. FINISHED leads to Done, which has no actions, so the active state shows whether
    // the action finished.
    return R"({"objects": [
        {"name": "Target", "position": [4, 6, 3], "scale": )" +
           targetScale + R"(},
        {"name": "Other"},
        {"name": "First", "position": [1, 2, 3], "components": [{"type": "StateMachine", "name": "M",
          "variables": {"d": {"type": "float", "value": 99}, "nothing": {"type": "sceneObject"}},
          "states": [{"name": "Measure", "actions": [)" +
           action + R"(], "transitions": {"FINISHED": "Done"}}, {"name": "Done"}]}]}
      ]})";
}

// `type` is inserted as raw JSON: a mode name must come with its own quotes, while a bare number
// passes through as a numeric mode. `more` must start with a comma because it follows the
// getNegative member.
std::string Measure(const std::string& type, bool negative, const std::string& more = "") {
    return R"({"type": "GetTransformDistance", "sceneNode": "owner", "target": "Target", "storeResult": {"var": "d"},
               "selectDistanceType": )" +
           type + R"(, "getNegative": )" + (negative ? "true" : "false") + more + "}";
}

// `scale` is the JSON array given to Target, and `negative` sets getNegative, which switches from
// plain distances to signed offsets in the target's local space.
struct DistanceCase {
    const char* type;
    bool negative;
    const char* scale;
    float expected;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.type << (c.negative ? " negative" : "") << " scale " << c.scale;
}

class DistanceTable : public ::testing::TestWithParam<DistanceCase> {};

} // namespace

// First is at (1, 2, 3) and Target at (4, 6, 3), so the plain differences are 3, 4 and 0 and the
// distance is 5, whatever the scale. With getNegative, First lies at (-3, -4, 0) in Target's
// space, and Vector3Distance gives the sum, -7. A target scale of 2 halves these to -1.5, -2 and
// 0, with the sum -3.5.
TEST_P(DistanceTable, MeasuresFromTheFirstObjectToTheTarget) {
    const DistanceCase& c = GetParam();
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Measure(std::string("\"") + c.type + "\"", c.negative), c.scale)));
    rig.Frames(1);
    // Exact comparison works because the expected values, such as 5, -3.5 and -1.5, are all
    // exactly representable as floats.
    EXPECT_EQ(rig.Var("First", "d").GetFloat(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceTable,
    ::testing::Values(DistanceCase{"Vector3Distance", false, "[1, 1, 1]", 5.0f},
                      DistanceCase{"xDistance", false, "[1, 1, 1]", 3.0f},
                      DistanceCase{"yDistance", false, "[1, 1, 1]", 4.0f},
                      DistanceCase{"zDistance", false, "[1, 1, 1]", 0.0f},
                      DistanceCase{"Vector3Distance", true, "[1, 1, 1]", -7.0f},
                      DistanceCase{"xDistance", true, "[1, 1, 1]", -3.0f},
                      DistanceCase{"yDistance", true, "[1, 1, 1]", -4.0f},
                      DistanceCase{"zDistance", true, "[1, 1, 1]", 0.0f},
                      DistanceCase{"Vector3Distance", false, "[2, 2, 2]", 5.0f},
                      DistanceCase{"xDistance", false, "[2, 2, 2]", 3.0f},
                      DistanceCase{"yDistance", false, "[2, 2, 2]", 4.0f},
                      DistanceCase{"zDistance", false, "[2, 2, 2]", 0.0f},
                      DistanceCase{"Vector3Distance", true, "[2, 2, 2]", -3.5f},
                      DistanceCase{"xDistance", true, "[2, 2, 2]", -1.5f},
                      DistanceCase{"yDistance", true, "[2, 2, 2]", -2.0f},
                      DistanceCase{"zDistance", true, "[2, 2, 2]", 0.0f}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) {
        // Test names must be unique and free of brackets and spaces, so the scale is reduced to a
        // suffix. Index 1 is the first digit after the bracket: '2' in "[2, 2, 2]" adds "Scaled".
        return std::string(info.param.type) + (info.param.negative ? "Negative" : "") +
               (info.param.scale[1] == '2' ? "Scaled" : "");
    });

TEST(GetTransformDistance, SignedOffsetsAreInTheTargetsRotatedSpace) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Measure("\"xDistance\"", true))));
    // Turned 90 degrees about z, the target's local x runs along world y: First lies 4 below it.
    rig.Object("Target").GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // The world offset from Target to First is (-3, -4, 0). With local x along world y, the x
    // offset reads -4 instead of -3; the tolerance covers rounding in the rotation.
    rig.Frames(1);
    EXPECT_NEAR(rig.Var("First", "d").GetFloat(), -4.0f, 1e-5f);
}

// The modes are passed as bare numbers, which the loader accepts. Several frames run because the
// action measures repeatedly by default, so a write in a later frame would show as well.
TEST(GetTransformDistance, AModeOutsideTheFourValuesLeavesTheResultUnchanged) {
    for (const char* mode : {"4", "-1", "1000"}) {
        SceneRig rig;
        ASSERT_TRUE(rig.Load(Scene(Measure(mode, false)))) << mode;
        rig.Frames(3);
        EXPECT_EQ(rig.Var("First", "d").GetFloat(), 99.0f) << mode;
        SceneRig negative;
        ASSERT_TRUE(negative.Load(Scene(Measure(mode, true)))) << mode;
        negative.Frames(3);
        EXPECT_EQ(negative.Var("First", "d").GetFloat(), 99.0f) << mode;
    }
}

// The first action lacks the object to measure from, the second the one to measure to. Either gap
// must keep the preset 99, not write a zero.
TEST(GetTransformDistance, MissingObjectsWriteNothing) {
    const std::string actions[] = {
        R"({"type": "GetTransformDistance", "sceneNode": {"var": "nothing"}, "target": "Target", "storeResult": {"var": "d"}})",
        R"({"type": "GetTransformDistance", "sceneNode": "owner", "target": {"var": "nothing"}, "storeResult": {"var": "d"}})",
    };
    for (const std::string& action : actions) {
        SceneRig rig;
        ASSERT_TRUE(rig.Load(Scene(action)));
        rig.Frames(2);
        EXPECT_EQ(rig.Var("First", "d").GetFloat(), 99.0f) << action;
    }
}

TEST(GetTransformDistance, MeasuresEveryFrameByDefaultAndOnceWithoutEveryFrame) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Measure("\"xDistance\"", false))));
    rig.Frames(1);
    rig.Object("Target").GetTransform().SetLocalPosition({11.0f, 6.0f, 3.0f});
    // The target moved to x = 11 while First stays at x = 1, so the second measurement gives 10.
    // The state is still Measure because a repeating action does not finish.
    rig.Frames(1);
    EXPECT_EQ(rig.Var("First", "d").GetFloat(), 10.0f);
    EXPECT_EQ(rig.ActiveState("First"), "Measure");

    SceneRig once;
    ASSERT_TRUE(once.Load(Scene(Measure("\"xDistance\"", false, R"(, "everyFrame": false)"))));
    once.Frames(1);
    // With everyFrame off the action finishes in its entry frame and the machine moves on, so the
    // later move of the target is not measured and the result stays at 3.
    EXPECT_EQ(once.ActiveState("First"), "Done");
    once.Object("Target").GetTransform().SetLocalPosition({11.0f, 6.0f, 3.0f});
    once.Frames(1);
    EXPECT_EQ(once.Var("First", "d").GetFloat(), 3.0f);
}

// Local offsets are divided by the target's scale, as the table shows, so an x scale of 0 would
// divide -3 by zero. The result variable must keep its 99 rather than take an infinity or NaN.
TEST(GetTransformDistance, ATargetScaledToZeroWritesNoNonNumber) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Measure("\"Vector3Distance\"", true), "[0, 1, 1]")));
    rig.Frames(2);
    EXPECT_EQ(rig.Var("First", "d").GetFloat(), 99.0f);
}

// The action is given nothing but its type, so all three parameters are missing at once. Each must
// be named in its own warning, not just the first one found.
TEST(GetTransformDistance, ObjectsAndResultAreRequiredByTheFileCheck) {
    SceneRig rig;
    const std::string problems = rig.Problems(Scene(R"({"type": "GetTransformDistance"})"));
    for (const char* field : {"sceneNode", "target", "storeResult"}) {
        EXPECT_NE(problems.find(std::string("warning: GetTransformDistance: required parameter \"") + field +
                                "\" is not set; nothing is measured or written"),
                  std::string::npos)
            << field << "\n"
            << problems;
    }
}
