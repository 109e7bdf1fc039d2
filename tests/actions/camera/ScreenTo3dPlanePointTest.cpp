// Screen-to-plane projection: planes from a normal and a point or from a ground object, parallel rays,
// planes behind the ray, the camera's resolution order and the open cases.
#include "actions/camera/ScreenTo3dPlanePoint.h"

#include <gtest/gtest.h>

#include <string>

#include "CameraSceneRig.h"
#include "platform/math/Quaternion.h"

using cameratest::SceneRig;
using game::ScreenTo3dPlanePoint;
using platform::Vector3;

namespace {

/// A perspective main camera "Cam" at `camPos` turned by `camRot`, a ground object "Ground" at the origin,
/// a camera "Side" that is not main, and a machine "M" on `ownerName` (with `ownerComponents` before it):
/// state Project holds `action`; variable "hit" is preset to (7, 7, 7) and "sp" is the screen centre.
std::string Scene(const std::string& action, const std::string& camPos = "[3, 10, 5]",
                  const std::string& camRot = "[90, 0, 0]", const std::string& ownerName = "Director",
                  const std::string& ownerComponents = "", const std::string& camTag = "MainCamera") {
    // `ownerComponents` is placed directly before the state machine, so a non-empty value must end
    // with a comma. Cam, Side and the owner stand at different places, and in their default poses
    // they look straight down from height 10, so the hit point tells which camera was used.
    return R"({"display": {"width": 160, "height": 90},
      "objects": [
        {"name": "Cam", "tag": ")" +
           camTag + R"(", "position": )" + camPos + R"(, "rotation": )" + camRot +
           R"(, "components": [{"type": "Camera"}]},
        {"name": "Side", "position": [-40, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Ground"},
        {"name": ")" +
           ownerName + R"(", "position": [20, 10, 0], "rotation": [90, 0, 0], "components": [)" + ownerComponents +
           R"({"type": "StateMachine", "name": "M", "events": ["GO"],
          "variables": {"hit": {"type": "vector3", "value": [7, 7, 7]}, "sp": {"type": "vector3", "value": [80, 45, 0]},
                        "ground": {"type": "sceneObject", "value": "Ground"}},
          "states": [{"name": "Project", "actions": [)" +
           action + R"(], "transitions": {"FINISHED": "Idle"}}, {"name": "Idle", "transitions": {"GO": "Project"}}]}]}
      ]})";
}

// `fields` may be empty here: the separating comma is added only when there is something to follow
// it.
std::string Project(const std::string& fields) {
    return R"({"type": "ScreenTo3dPlanePoint", "screenPoint": {"var": "sp"}, "worldPointResult": {"var": "hit"})" +
           (fields.empty() ? std::string() : ", " + fields) + "}";
}

// Reads the variable, not the action, so it also works after the machine has left Project.
Vector3 Hit(SceneRig& rig, const std::string& owner = "Director") { return rig.Var(owner, "hit").GetVector3(); }

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

// From (3, 10, 5) straight down to the plane y = 0 gives (3, 0, 5).
TEST(ScreenTo3dPlanePoint, CentreOfACameraLookingStraightDownHitsThePointBelowIt) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundPoint": [0, 0, 0], "groundNormal": [0, 1, 0])"))));
    // Checks the rotation convention first: 90 degrees about x must turn the view to world down,
    // or the expected hit below would mean nothing.
    ExpectNear(rig.Object("Cam").GetTransform().GetForward(), {0.0f, -1.0f, 0.0f}, 1e-6f);
    rig.Frames(1);
    ExpectNear(Hit(rig), {3.0f, 0.0f, 5.0f});
    EXPECT_EQ(rig.ActiveState("Director"), "Idle");  // finished at entry without everyFrame
}

// No groundPoint is given, so the plane passes through the default point, whose y is 1. The
// normal's length of 2 must not shift the plane.
TEST(ScreenTo3dPlanePoint, ResetValuesWithAnUpNormalGiveThePlaneYOne) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundNormal": [0, 2, 0])"))));
    rig.Frames(1);
    ExpectNear(Hit(rig), {3.0f, 1.0f, 5.0f});
}

// No normal is given, so it keeps its default of zero. Without a direction no ray can meet the
// plane; the distance stays 0 and the hit is origin + direction * 0.
TEST(ScreenTo3dPlanePoint, AZeroNormalMakesEveryRayParallelAndGivesItsOrigin) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(R"({"type": "ScreenTo3dPlanePoint", "screenPoint": [10, 20, 0], "worldPointResult": {"var": "hit"}, "everyFrame": true})")));
    rig.Frames(1);
    // The same pixel is projected again through the camera, so the origin can be compared exactly.
    // everyFrame keeps Project active, which ActiveAction below depends on.
    const platform::Ray ray = rig.CameraOf("Cam").ScreenPointToRay({10.0f, 20.0f, 0.0f});
    const Vector3 hit = Hit(rig);
    EXPECT_EQ(hit, ray.origin);
    auto& action = rig.ActiveAction<ScreenTo3dPlanePoint>("Director");
    EXPECT_EQ(action._hitDistance_, 0.0f);
    EXPECT_EQ(action.groundPlane.normal, Vector3{});
}

// The camera looks up while the plane lies 10 below it. The distance is therefore negative, and
// following the ray backwards still gives (3, 0, 5) instead of rejecting the hit.
TEST(ScreenTo3dPlanePoint, APlaneBehindTheRayGivesThePointBehindItsOrigin) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundPoint": [0, 0, 0], "groundNormal": [0, 1, 0], "everyFrame": true)"),
                               "[3, 10, 5]", "[-90, 0, 0]")));
    ExpectNear(rig.Object("Cam").GetTransform().GetForward(), {0.0f, 1.0f, 0.0f}, 1e-6f);
    rig.Frames(1);
    auto& action = rig.ActiveAction<ScreenTo3dPlanePoint>("Director");
    EXPECT_LT(action._hitDistance_, 0.0f);
    const Vector3 hit = Hit(rig);
    ExpectNear(hit, {3.0f, 0.0f, 5.0f});
    // Ties the stored ray and distance to the written result, so these three must be updated
    // together.
    EXPECT_EQ(hit, action._ray_.origin + action._ray_.direction * action._hitDistance_);
}

// The given normal (1, 0, 0) must be ignored while a ground object is set; the ray runs parallel
// to such a plane and could not give these hits.
TEST(ScreenTo3dPlanePoint, TheGroundObjectsPlaneTurnsWithItFromTheNextFrame) {
    SceneRig rig;
    // Tilted 60 degrees down from z: the centre ray leaves (0, 10, -10) along (0, -sin 60, cos 60).
    ASSERT_TRUE(rig.Load(
        Scene(Project(R"("groundTransform": "Ground", "groundNormal": [1, 0, 0], "everyFrame": true)"), "[0, 10, -10]",
              "[60, 0, 0]")));
    rig.Frames(1);
    // The ground's up is y, so the plane is y = 0. Falling 10 at sin 60 takes 11.547 along the
    // ray, and z = -10 + 11.547 * 0.5 = -4.2265.
    ExpectNear(Hit(rig), {0.0f, 0.0f, -4.2264973f});
    rig.Object("Ground").GetTransform().SetLocalRotation(platform::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
    rig.Frames(1);
    // After the turn the object's up points along z and the plane is z = 0. Reaching it from z =
    // -10 at cos 60 takes 20 along the ray, and y = 10 - 20 * 0.8660 = -7.3205.
    ExpectNear(Hit(rig), {0.0f, -7.3205081f, 0.0f});
    rig.Object("Ground").GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    rig.Frames(1);
    // Moving the object shifts the plane to z = 2, so its position is read again each frame along
    // with its rotation.
    EXPECT_NEAR(Hit(rig).z, 2.0f, 1e-4f);
    EXPECT_EQ(rig.ActiveState("Director"), "Project");
}

// Moves the screen point from the centre to the corner (0, 0) while the action is running. The hit
// must stay on the plane y = 0 but move to a smaller x than the camera's own 3.
TEST(ScreenTo3dPlanePoint, FollowsChangesOfTheNormalPointAndScreenPointEveryFrame) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundPoint": [0, 0, 0], "groundNormal": [0, 1, 0], "everyFrame": true)"))));
    rig.Frames(1);
    rig.Var("Director", "sp").SetVector3({0.0f, 0.0f, 0.0f});
    rig.Frames(1);
    const platform::Ray corner = rig.CameraOf("Cam").ScreenPointToRay({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(rig.ActiveAction<ScreenTo3dPlanePoint>("Director")._ray_.direction, corner.direction);
    EXPECT_NEAR(Hit(rig).y, 0.0f, 1e-4f);
    EXPECT_LT(Hit(rig).x, 3.0f);
}

// `cameraField` is appended after other members and so starts with a comma, while
// `ownerComponents` comes before the state machine and ends with one. Both are empty when the case
// leaves that camera out.
struct CameraCase {
    const char* name;
    std::string cameraField;
    std::string ownerComponents;
    const char* expectedCamera;
    Vector3 expectedHit;
};
// Failures and test lists show the case by its name.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraChoice : public ::testing::TestWithParam<CameraCase> {};

// The main camera Cam exists in all the cases, so an expected Side or Director shows that the
// earlier choice wins over it.
TEST_P(CameraChoice, GivenObjectThenOwnObjectThenMainCamera) {
    const CameraCase& c = GetParam();
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundPoint": [0, 0, 0], "groundNormal": [0, 1, 0])" + c.cameraField),
                               "[3, 10, 5]", "[90, 0, 0]", "Director", c.ownerComponents)));
    rig.Frames(1);
    // The action has already finished and the machine is in Idle, so it is looked up through its
    // state; ActiveAction would look in Idle, which has no actions.
    platform::Action* first = rig.Machine("Director").FindState("Project")->GetActions()[0].get();
    auto* action = dynamic_cast<ScreenTo3dPlanePoint*>(first);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->_camera.Get(), &rig.CameraOf(c.expectedCamera));
    ExpectNear(Hit(rig), c.expectedHit);
}

// Each hit lies straight below the chosen camera, for example Side at (-40, 10, 0) gives (-40, 0,
// 0). In the second case Ground has no camera, and the owner's camera is tried before the main
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraChoice,
    ::testing::Values(CameraCase{"GivenObjectsCamera", R"(, "camera": "Side")", R"({"type": "Camera"},)", "Side",
                                 {-40.0f, 0.0f, 0.0f}},
                      CameraCase{"GivenObjectWithoutCameraFallsToOwner", R"(, "camera": "Ground")",
                                 R"({"type": "Camera"},)", "Director", {20.0f, 0.0f, 0.0f}},
                      CameraCase{"OwnersCamera", "", R"({"type": "Camera"},)", "Director", {20.0f, 0.0f, 0.0f}},
                      CameraCase{"MainCamera", "", "", "Cam", {3.0f, 0.0f, 5.0f}}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

// Cam loses its main tag, the owner has no camera and none is given. Side is in the scene but
// untagged, so it must not be picked up. The hit keeps its preset (7, 7, 7), and finishing does
// not depend on a successful projection.
TEST(ScreenTo3dPlanePoint, WithoutAnyCameraNothingIsWrittenAndTheActionStillFinishes) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundNormal": [0, 1, 0])"), "[3, 10, 5]", "[90, 0, 0]", "Director", "",
                               "Untagged")));
    rig.Frames(2);
    const Vector3 hit = Hit(rig);
    EXPECT_EQ(hit, (Vector3{7.0f, 7.0f, 7.0f}));
    EXPECT_EQ(rig.ActiveState("Director"), "Idle");
}

// The ground object's plane y = 0 wins over the given point at y = 4 in the first entry. The
// second entry finds the variable empty and must use y = 4 instead of the object kept from before.
TEST(ScreenTo3dPlanePoint, AnEntryWithoutGroundObjectForgetsTheOneOfAnEarlierEntry) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundTransform": {"var": "ground"}, "groundPoint": [0, 4, 0], "groundNormal": [0, 1, 0], "everyFrame": true)"))));
    rig.Frames(1);
    ExpectNear(Hit(rig), {3.0f, 0.0f, 5.0f});  // the ground object's plane y = 0
    platform::StateMachine& m = rig.Machine("Director");
    rig.Var("Director", "ground").SetSceneObject(nullptr);
    // With everyFrame set the action does not finish by itself, so the event is sent by hand to
    // leave the state and allow a new entry.
    m.SendEvent("FINISHED");  // leave to Idle
    m.SendEvent("GO");
    // The new entry projects within SendEvent, so the result is there before the next frame; the
    // two frames after it check that the updates do not bring the old object back.
    ExpectNear(Hit(rig), {3.0f, 4.0f, 5.0f});
    rig.Frames(2);
    ExpectNear(Hit(rig), {3.0f, 4.0f, 5.0f});
    EXPECT_FALSE(rig.ActiveAction<ScreenTo3dPlanePoint>("Director")._groundTransform);
}

// Unlike a new entry, this happens while the action is running: the object kept at entry vanishes
// between two frames. The next update must notice that and move from the object's plane y = 0 to
// the given one at y = -2.
TEST(ScreenTo3dPlanePoint, ADestroyedGroundObjectFallsBackToTheNormalAndPoint) {
    SceneRig rig;
    ASSERT_TRUE(rig.Load(Scene(Project(R"("groundTransform": "Ground", "groundPoint": [0, -2, 0], "groundNormal": [0, 1, 0], "everyFrame": true)"))));
    rig.Frames(1);
    ExpectNear(Hit(rig), {3.0f, 0.0f, 5.0f});
    rig.engine.GetScene().Destroy(&rig.Object("Ground"));
    rig.Frames(1);
    ExpectNear(Hit(rig), {3.0f, -2.0f, 5.0f});
}

// Only the type is given. The result variable has no usable default, so its absence has to be
// reported when the file is loaded.
TEST(ScreenTo3dPlanePoint, ResultVariableIsRequired) {
    SceneRig rig;
    const std::string problems = rig.Problems(Scene(R"({"type": "ScreenTo3dPlanePoint"})"));
    EXPECT_NE(problems.find("required parameter \"worldPointResult\" is not set"), std::string::npos) << problems;
}
