/*
 * Checks the per-frame way of tweening, where the caller invokes Move or Rotate every frame and
 * each call takes the object one smoothed step toward a target. The target and options travel in a
 * TweenArgs bag under string keys, and the target may be a fixed vector or a scene object that is
 * read anew on each call. Move first steps the position and then turns the object if a look target
 * or path orientation is set. Expected values come from the same SmoothDamp step, so many checks
 * can ask for exact equality.
 */
#include "platform/tween/TweenUpdate.h"

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/SmoothDamp.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// For values that pass through quaternions or parent transforms, where rounding rules out exact
// equality.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The expected result of one frame on one axis. It scales the "time" argument by kSecondsPerTime
// as the tests expect Move and Rotate to do, so changing that constant does not break them.
float Step(float from, float to, float time = 1.0f) {
    return SmoothDamp::Step(from, to, time * TweenUpdate::kSecondsPerTime, kFrame);
}

// Both objects start unparented at the origin. The scene reference needs the engine above it, and
// the objects need the scene, so the order of declaration matters.
class TweenUpdateTest : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject* mover = scene.CreateObject("Mover");
    SceneObject* target = scene.CreateObject("Target");
};

} // namespace

TEST_F(TweenUpdateTest, MovesEachAxisOneStepTowardAVectorAndKeepsBeingDriven) {
    mover->GetTransform().SetPosition({0, 1, -2});
    TweenArgs args;
    args.Set("position", Vector3{3, 0, 0});
    args.Set("time", 1.0f);
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition(), (Vector3{Step(0, 3), Step(1, 0), Step(-2, 0)}));
    // 300 frames are 5 s, enough for the smoothing to settle within the tolerance.
    for (int i = 0; i < 300; ++i) {
        TweenUpdate::Move(*mover, args, kFrame);
    }
    ExpectNear(mover->GetTransform().GetPosition(), {3, 0, 0}, 1e-5f);
}

TEST_F(TweenUpdateTest, TimeScalesTheSmoothingAndDefaultsToOne) {
    TweenArgs args;
    args.Set("position", Vector3{3, 0, 0});
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition().x, Step(0, 3, 1.0f));
    // Back to the origin, so both steps start from the same place and differ only in "time".
    mover->GetTransform().SetPosition({});
    args.Set("time", 4.0f);
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition().x, Step(0, 3, 4.0f));
}

TEST_F(TweenUpdateTest, AnObjectTargetIsFollowedWhereverItIsNow) {
    TweenArgs args;
    args.Set("position", Ref<SceneObject>(target));
    target->GetTransform().SetPosition({2, 0, 0});
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition().x, Step(0, 2));
    const float x = mover->GetTransform().GetPosition().x;
    target->GetTransform().SetPosition({-4, 0, 0});
    TweenUpdate::Move(*mover, args, kFrame);
    // The second step equals a fresh one from x, so no speed is carried over from the previous
    // call when the target jumps to the other side.
    EXPECT_EQ(mover->GetTransform().GetPosition().x, Step(x, -4));
}

TEST_F(TweenUpdateTest, LocalStepsTakeVectorsLocallyButObjectTargetsInWorldCoordinates) {
    SceneObject* parent = scene.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    // With false the mover keeps its local position of 0 and so stands at world x 10. Both steps
    // below are therefore expected to start from 0, not from 10 or -10.
    mover->SetParent(parent, false);
    target->GetTransform().SetPosition({2, 0, 0});

    TweenArgs args;
    args.Set("islocal", true);
    args.Set("position", Vector3{2, 0, 0});
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetLocalPosition().x, Step(0, 2));

    // The object target's world x (2) is taken as it stands, compared against the local position.
    mover->GetTransform().SetLocalPosition({});
    args.Set("position", Ref<SceneObject>(target));
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetLocalPosition().x, Step(0, 2));
    // The step is applied in local space, so the parent's 10 is added on top in the world.
    EXPECT_NEAR(mover->GetTransform().GetPosition().x, 10 + Step(0, 2), 1e-5f);
}

// With "orienttopath" Move writes into the caller's args: the position just reached replaces
// "looktarget". The parent at y 5 tells world from local coordinates, since the local y stays 0
// while the stored point must have y 5.
TEST_F(TweenUpdateTest, OrientToPathStoresTheNewWorldPositionAndFacesTheWayOfTravel) {
    SceneObject* parent = scene.CreateObject("Parent");
    parent->GetTransform().SetPosition({0, 5, 0});
    mover->SetParent(parent, false);
    TweenArgs args;
    args.Set("islocal", true);
    args.Set("position", Vector3{4, 0, 0});
    args.Set("orienttopath", true);
    args.Set("looktarget", Ref<SceneObject>(target));  // replaced by the path point
    // Straight ahead along +z, so a mover that still looked at this object would not turn to +x.
    target->GetTransform().SetPosition({0, 0, 50});
    args.Set("looktime", 0.0f);                         // turn at once
    TweenUpdate::Move(*mover, args, kFrame);

    const auto look = args.Get<Vector3>("looktarget");
    ASSERT_TRUE(look.has_value());
    ExpectNear(*look, mover->GetTransform().GetPosition(), 1e-6f);
    EXPECT_NEAR(look->y, 5.0f, 1e-6f);
    // Facing +x (travel), not +z (the look object).
    ExpectNear(mover->GetTransform().GetForward(), {1, 0, 0});
}

// No "position" is given, so the mover stays at the origin and only turns. The point (5, 0, 5)
// lies at atan2(5, 5) = 45 degrees about y. Without "looktime" the turn takes "time" multiplied by
// kDefaultLookTimePerTime, and passing that product explicitly must give the same angles.
TEST_F(TweenUpdateTest, LooksAtAPointWithTheDefaultLookTimeFromTime) {
    TweenArgs withDefault;
    withDefault.Set("time", 2.0f);
    withDefault.Set("looktarget", Vector3{5, 0, 5});
    TweenUpdate::Move(*mover, withDefault, kFrame);
    const Vector3 turned = mover->GetTransform().GetEulerAngles();
    EXPECT_EQ(turned.y, Step(0, 45, 2.0f * TweenUpdate::kDefaultLookTimePerTime));

    // The second turn has to start from the same rotation as the first for the results to be
    // equal.
    mover->GetTransform().SetRotation(Quaternion::Identity());
    TweenArgs explicitTime = withDefault;
    explicitTime.Set("looktime", 2.0f * TweenUpdate::kDefaultLookTimePerTime);
    TweenUpdate::Move(*mover, explicitTime, kFrame);
    EXPECT_EQ(mover->GetTransform().GetEulerAngles(), turned);
}

// keepsX and keepsY name the Euler angles that must survive the "axis" setting; the other angles
// go back to their value before the step, which is 0 here.
struct AxisCase {
    const char* axis;
    bool keepsX;
    bool keepsY;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << (*c.axis ? c.axis : "none"); }

// Takes WithParamInterface rather than TestWithParam, because TweenUpdateTest already derives from
// testing::Test and a second Test base would be ambiguous.
class TweenUpdateAxis : public TweenUpdateTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(TweenUpdateAxis, KeepsOnlyTheTurningAboutTheNamedAxis) {
    // Looking up and to the side needs both an x and a y angle.
    TweenArgs args;
    // From the origin this point needs 45 degrees about y and about 35 degrees about x, so neither
    // angle is 0 by chance and a zero can only come from the axis setting.
    args.Set("looktarget", Vector3{3, 3, 3});
    args.Set("looktime", 0.0f);
    args.Set("axis", std::string(GetParam().axis));
    TweenUpdate::Move(*mover, args, kFrame);
    const Vector3 e = mover->GetTransform().GetEulerAngles();
    // Compares two truths: the angle is 0 exactly when it is not meant to be kept.
    EXPECT_EQ(e.x == 0.0f, !GetParam().keepsX) << e.x;
    EXPECT_EQ(e.y == 0.0f, !GetParam().keepsY) << e.y;
    EXPECT_EQ(e.z, 0.0f);
}

// Only a single letter restricts the turn. "xy" and "yz" both leave the x and y angles in place,
// and "z" drops both because looking at a point gives no z angle.
INSTANTIATE_TEST_SUITE_P(Axes, TweenUpdateAxis,
                         testing::Values(AxisCase{"", true, true}, AxisCase{"x", true, false},
                                         AxisCase{"y", false, true}, AxisCase{"z", false, false},
                                         AxisCase{"xy", true, true}, AxisCase{"yz", true, true}),
                         [](const auto& info) {
                             // googletest does not accept an empty parameter name, so the row
                             // without an axis needs a word of its own.
                             return std::string(*info.param.axis ? info.param.axis : "none");
                         });

// Without travel the path point is the mover's own position. The direction to it has zero length
// and gives no rotation, so the old one must remain.
TEST_F(TweenUpdateTest, StandingOnTheLookPointKeepsTheRotation) {
    mover->GetTransform().SetEulerAngles({0, 30, 0});
    TweenArgs args;
    args.Set("orienttopath", true);  // no "position": no travel, no direction
    TweenUpdate::Move(*mover, args, kFrame);
    EXPECT_NEAR(mover->GetTransform().GetEulerAngles().y, 30.0f, 1e-4f);
}

TEST_F(TweenUpdateTest, RotatesTheShorterWayFromZeroTo350) {
    TweenArgs args;
    args.Set("rotation", Vector3{0, 0, 350});
    TweenUpdate::Rotate(*mover, args, kFrame);
    const float z = mover->GetTransform().GetEulerAngles().z;
    EXPECT_GT(z, 340.0f);  // read back in [0, 360): a small turn toward -10
    // The step is taken from 0 toward -10 rather than toward 350, and a negative angle reads back
    // with 360 added.
    EXPECT_NEAR(z, 360.0f + Step(0, -10), 1e-3f);
    for (int i = 0; i < 300; ++i) {
        TweenUpdate::Rotate(*mover, args, kFrame);
    }
    EXPECT_NEAR(mover->GetTransform().GetEulerAngles().z, 350.0f, 1e-3f);
}

// The parent's 90 degrees separate the two modes. Following the object gives a world angle of 40
// whatever the parent does, while a local 40 ends at 90 + 40 = 130 in the world.
TEST_F(TweenUpdateTest, RotatesTowardAnObjectsWorldAnglesOrLocally) {
    SceneObject* parent = scene.CreateObject("Parent");
    parent->GetTransform().SetEulerAngles({0, 0, 90});
    mover->SetParent(parent, false);
    target->GetTransform().SetEulerAngles({0, 0, 40});
    TweenArgs args;
    args.Set("rotation", Ref<SceneObject>(target));
    args.Set("time", 0.0f);  // arrive in one step
    TweenUpdate::Rotate(*mover, args, kFrame);
    EXPECT_NEAR(mover->GetTransform().GetEulerAngles().z, 40.0f, 0.01f);

    args.Set("rotation", Vector3{0, 0, 40});
    args.Set("islocal", true);
    TweenUpdate::Rotate(*mover, args, kFrame);
    EXPECT_NEAR(mover->GetTransform().GetLocalEulerAngles().z, 40.0f, 0.01f);
    EXPECT_NEAR(mover->GetTransform().GetEulerAngles().z, 130.0f, 0.01f);
}

// The vector is still read as local, so 1 under a parent at x 10 means world x 11, although the
// Rigidbody is moved in world space. Passing 1 on unconverted would put the body at world x 1. The
// parent is not turned, so local and world z angles agree.
TEST_F(TweenUpdateTest, ABodyIsMovedAndTurnedInWorldSpace) {
    SceneObject* parent = scene.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    mover->SetParent(parent, false);
    mover->AddComponent<Rigidbody>();
    TweenArgs args;
    args.Set("islocal", true);
    args.Set("time", 0.0f);
    args.Set("position", Vector3{1, 0, 0});
    TweenUpdate::Move(*mover, args, kFrame);
    ExpectNear(mover->GetTransform().GetPosition(), {11, 0, 0}, 1e-3f);
    args.Set("rotation", Vector3{0, 0, 30});
    TweenUpdate::Rotate(*mover, args, kFrame);
    EXPECT_NEAR(mover->GetTransform().GetLocalEulerAngles().z, 30.0f, 0.01f);
}

TEST_F(TweenUpdateTest, DestroyedOrMistypedTargetsLeaveTheObjectAlone) {
    mover->GetTransform().SetPosition({1, 2, 3});
    TweenArgs args;
    args.Set("position", Ref<SceneObject>(target));
    args.Set("looktarget", Ref<SceneObject>(target));
    args.Set("rotation", Ref<SceneObject>(target));
    // Destroyed after the args were filled, so they now refer to an object that is gone. Both
    // calls must treat this as having no target, not as a move to the origin.
    scene.Destroy(target);
    TweenUpdate::Move(*mover, args, kFrame);
    TweenUpdate::Rotate(*mover, args, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(mover->GetTransform().GetRotation(), Quaternion::Identity());

    // A string as "position" and a bool as "time" are ignored as if the keys were not set, so a
    // wrong type does not move the object.
    TweenArgs odd;
    odd.Set("position", std::string("north"));
    odd.Set("time", true);
    TweenUpdate::Move(*mover, odd, kFrame);
    EXPECT_EQ(mover->GetTransform().GetPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TweenUpdateTest, WithoutADeltaUsesTheEnginesFrameTime) {
    engine.GetTime().SetFrameDelta(kFrame);
    // The frame runs after the delta is set and before Move, which then takes its step length from
    // the engine's time. The result must match a call given kFrame explicitly.
    engine.RunFrame();
    TweenArgs args;
    args.Set("position", Vector3{3, 0, 0});
    TweenUpdate::Move(*mover, args);
    EXPECT_EQ(mover->GetTransform().GetPosition().x, Step(0, 3));
}
