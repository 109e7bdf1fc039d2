// TweenMoveUpdate2 and TweenRotateUpdate2 run by a real state machine.
#include <gtest/gtest.h>

#include <vector>

#include "actions/tween/TweenMoveUpdate2.h"
#include "actions/tween/TweenRotateUpdate2.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/SmoothDamp.h"
#include "platform/tween/TweenUpdate.h"

using namespace platform;
using game::AxisRestriction;
using game::TweenMoveUpdate2;
using game::TweenRotateUpdate2;
using game::TweenSpace;

namespace {

constexpr float kFrame = 0.02f;  // exactly one fixed step per frame

// The expected result of one update step, computed with the engine's own SmoothDamp so that tests
// can compare exactly. Each step starts from the current value alone, so several frames are
// expressed by nesting calls, as in Step(Step(0, 15), 15).
float Step(float from, float to, float time = 1.0f) {
    return SmoothDamp::Step(from, to, time * TweenUpdate::kSecondsPerTime, kFrame);
}

/// Records an object's x in each phase of every frame; created after the machine, so it runs after it.
class PhaseProbe : public Behaviour {
public:
    // Must be set before the first frame, since the phase methods use it without a check.
    SceneObject* watched = nullptr;
    // Each list gets one entry per frame, so index 1 belongs to frame 2. For fixed this holds
    // because a frame lasts exactly one fixed step.
    std::vector<float> update, fixed, late;
    void Update() override { update.push_back(watched->GetTransform().GetPosition().x); }
    void FixedUpdate() override { fixed.push_back(watched->GetTransform().GetPosition().x); }
    void LateUpdate() override { late.push_back(watched->GetTransform().GetPosition().x); }
};

// A mover, a target and a state machine that has not started yet: the constructor runs no frame,
// so a test can still place objects and set parameters before the action is entered. STOP leads to
// Idle from whichever state is active.
struct Rig {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject* owner = scene.CreateObject("Enemy");
    SceneObject* target = scene.CreateObject("Player");
    StateMachine* machine = owner->AddComponent<StateMachine>();
    Rig() {
        engine.GetTime().SetFrameDelta(kFrame);
        machine->AddState("Idle");
        machine->AddGlobalTransition("STOP", "Idle");
    }
    // Call it once, before the first Frames: it makes Follow the start state, which the machine
    // enters in its first frame. Set the returned action's parameters before that frame too, as
    // entry already takes a step with them.
    template <class T>
    T& Add() {
        State& s = machine->AddState("Follow");
        machine->startState = "Follow";
        return s.AddAction<T>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame();
        }
    }
    float X() const { return owner->GetTransform().GetPosition().x; }
};

} // namespace

TEST(TweenMoveUpdate2, ApproachesAVectorEveryFrameUntilTheStateIsLeft) {
    Rig r;
    auto& a = r.Add<TweenMoveUpdate2>();
    a.vectorPosition = Vector3{3, 0, 0};
    r.Frames(1);
    EXPECT_EQ(r.X(), Step(0, 3));  // the entry step
    float last = r.X();
    for (int i = 0; i < 20; ++i) {
        r.Frames(1);
        EXPECT_GT(r.X(), last);
        EXPECT_LT(r.X(), 3.0f);
        // Each frame starts again from the position reached so far, so the steps shrink and x
        // nears 3 without reaching it in these 20 frames.
        EXPECT_EQ(r.X(), Step(last, 3));
        last = r.X();
    }
    EXPECT_FALSE(a.IsFinished());
    r.machine->SendEvent("STOP");
    // Frames after leaving the state would reveal a step that is still running or a position that
    // is restored on exit.
    r.Frames(3);
    EXPECT_EQ(r.X(), last);  // nothing undone, nothing more
}

TEST(TweenMoveUpdate2, FollowsAPointAboveAMovingTarget) {
    Rig r;
    auto& a = r.Add<TweenMoveUpdate2>();
    a.transformPosition = r.target;
    a.vectorPosition = Vector3{0, 1, 0};
    a.orientToPath = false;
    r.target->GetTransform().SetPosition({2, 0, 0});
    r.Frames(1);
    // The vector acts as an offset when a target is set: (2, 0, 0) plus (0, 1, 0) makes the goal
    // (2, 1, 0).
    EXPECT_EQ(r.owner->GetTransform().GetPosition(), (Vector3{Step(0, 2), Step(0, 1), 0}));
    const Vector3 p = r.owner->GetTransform().GetPosition();
    r.target->GetTransform().SetPosition({-2, 4, 0});
    r.Frames(1);
    // The target is read anew each frame: (-2, 4, 0) plus the offset gives (-2, 5, 0), approached
    // from the position of the frame before.
    EXPECT_EQ(r.owner->GetTransform().GetPosition(), (Vector3{Step(p.x, -2), Step(p.y, 5), 0}));
}

TEST(TweenMoveUpdate2, ATargetObjectAloneIsItsWorldPositionEvenInSelfSpace) {
    Rig r;
    SceneObject* parent = r.scene.CreateObject("Formation");
    parent->GetTransform().SetPosition({10, 0, 0});
    r.owner->SetParent(parent, false);
    r.target->GetTransform().SetPosition({2, 0, 0});
    auto& a = r.Add<TweenMoveUpdate2>();
    a.transformPosition = r.target;
    a.space = TweenSpace::Self;
    r.Frames(1);
    // Without an offset the table holds the object itself and not a computed vector.
    EXPECT_TRUE(std::holds_alternative<Ref<SceneObject>>(*a.GetHash().Find("position")));
    // The world x of 2 is used as a local coordinate without conversion. Converted into the
    // parent's space at x = 10 it would be -8, and the mover would go the other way.
    EXPECT_EQ(r.owner->GetTransform().GetLocalPosition().x, Step(0, 2));
}

TEST(TweenMoveUpdate2, WithBothTargetsAndSelfSpaceEntryAndFramesAimDifferently) {
    Rig r;
    SceneObject* moverParent = r.scene.CreateObject("Formation");
    moverParent->GetTransform().SetPosition({10, 0, 0});
    r.owner->SetParent(moverParent, false);
    SceneObject* targetParent = r.scene.CreateObject("Ship");
    targetParent->GetTransform().SetPosition({0, 20, 0});
    r.target->SetParent(targetParent, false);
    r.target->GetTransform().SetLocalPosition({1, 0, 0});  // world (1, 20, 0)
    auto& a = r.Add<TweenMoveUpdate2>();
    a.transformPosition = r.target;
    a.vectorPosition = Vector3{0, 0, 5};
    a.space = TweenSpace::Self;
    a.orientToPath = false;
    // The mover's parent stands at x = 10, so the world point (1, 20, 0) becomes (-9, 20, 0) in
    // its space, and the offset adds 5 to z.
    r.Frames(1);
    // Entry: the target's world position in the mover's parent space, plus the offset.
    EXPECT_EQ(a.GetHash().Get<Vector3>("position"), (Vector3{-9, 20, 5}));
    // The second frame replaces the goal with (1, 0, 0) + (0, 0, 5), without regard to either
    // parent.
    r.Frames(1);
    // Per frame: the target's own local position plus the offset.
    EXPECT_EQ(a.GetHash().Get<Vector3>("position"), (Vector3{1, 0, 5}));
}

TEST(TweenMoveUpdate2, EntryBuildsTheArgumentTableFromTheParameters) {
    Rig r;
    auto& a = r.Add<TweenMoveUpdate2>();
    a.time = FloatParameter();  // none counts as 1
    a.lookAtVector = Vector3{0, 0, 9};
    a.lookTime = FloatParameter();  // none counts as 0
    // A parameter set to none leaves its key out of the table altogether, unlike time and
    // looktime, which get a default.
    a.orientToPath = BoolParameter();
    a.axis = AxisRestriction::xz;
    r.Frames(1);
    const TweenArgs& h = a.GetHash();
    EXPECT_EQ(h.Get<float>("time"), 1.0f);
    EXPECT_EQ(h.Get<bool>("islocal"), false);
    EXPECT_EQ(h.Get<std::string>("axis"), "xz");
    EXPECT_FALSE(h.Has("orienttopath"));
    EXPECT_EQ(h.Get<Vector3>("looktarget"), (Vector3{0, 0, 9}));
    EXPECT_EQ(h.Get<float>("looktime"), 0.0f);
    // With neither a target object nor a vector the goal is the origin.
    EXPECT_EQ(h.Get<Vector3>("position"), Vector3::Zero());
}

TEST(TweenMoveUpdate2, AxisTextsFollowTheEnumeration) {
    const char* texts[] = {"", "x", "y", "z", "xy", "xz", "yz"};
    // The texts are listed by enumerator value, so reordering the enumeration breaks this test.
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(game::AxisRestrictionText(static_cast<AxisRestriction>(i)), texts[i]);
    }
    // A value outside the enumeration gives the empty text, the same as value 0.
    EXPECT_STREQ(game::AxisRestrictionText(static_cast<AxisRestriction>(9)), "");
}

TEST(TweenMoveUpdate2, OrientToPathWinsOverTheLookObjectButKeepsTheLookTime) {
    Rig r;
    SceneObject* look = r.scene.CreateObject("Look");
    look->GetTransform().SetPosition({0, 0, 50});
    auto& a = r.Add<TweenMoveUpdate2>();
    a.vectorPosition = Vector3{5, 0, 0};
    a.lookAtObject = look;
    a.lookTime = 0.5f;
    // Two frames give two turning steps, the one at entry and one regular step; the expected yaw
    // below is built the same way.
    r.Frames(2);
    const TweenArgs& h = a.GetHash();
    ASSERT_TRUE(h.Get<Vector3>("looktarget").has_value());  // the path point replaced the look object
    EXPECT_EQ(h.Get<float>("looktime"), 0.5f);
    // Turned toward +x (yaw 90), and by the look time's smoothing, not toward the look object (yaw 0).
    const float yaw = r.owner->GetTransform().GetEulerAngles().y;
    EXPECT_GT(yaw, 0.0f);
    EXPECT_LT(yaw, 90.0f);
    const float afterEntry = SmoothDamp::StepAngle(0, 90, 0.5f * TweenUpdate::kSecondsPerTime, kFrame);
    // Compared with a tolerance because the angle is read back from the object's rotation, which
    // can round.
    EXPECT_NEAR(yaw, SmoothDamp::StepAngle(afterEntry, 90, 0.5f * TweenUpdate::kSecondsPerTime, kFrame), 1e-3f);
}

// The probe runs after the machine within a phase, so it sees a step made in the same phase. A
// regular step shows in all three samples of frame 2, a fixed step from the fixed sample on, and a
// late step only in the late one.
struct PhaseCase {
    const char* name;
    TweenMoveUpdate2::UpdateCallType call;
    bool movedBeforeFixed;  // seen in the regular phase of frame 2
    bool movedBeforeLate;   // seen in the fixed phase of frame 2
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class TweenMoveUpdate2Phase : public testing::TestWithParam<PhaseCase> {};

TEST_P(TweenMoveUpdate2Phase, FirstStepAtEntryThenOnlyInTheChosenPhase) {
    Rig r;
    auto& a = r.Add<TweenMoveUpdate2>();
    a.vectorPosition = Vector3{3, 0, 0};
    a.updateCall = GetParam().call;
    auto* probe = r.scene.CreateObject("Probe")->AddComponent<PhaseProbe>();
    probe->watched = r.owner;
    r.Frames(1);
    const float entry = Step(0, 3);
    // The entry step is taken before the probe's first sample even for the fixed and late cases.
    EXPECT_EQ(probe->update.at(0), entry);  // entry step in frame 1, whatever the phase
    r.Frames(1);
    const float next = Step(entry, 3);
    EXPECT_EQ(probe->update.at(1), GetParam().movedBeforeFixed ? next : entry);
    EXPECT_EQ(probe->fixed.at(1), GetParam().movedBeforeLate ? next : entry);
    // Holds for every case: a second step in another phase would carry x beyond next.
    EXPECT_EQ(probe->late.at(1), next);  // exactly one step per frame
    r.Frames(1);
    EXPECT_EQ(probe->late.at(2), Step(next, 3));
}

INSTANTIATE_TEST_SUITE_P(Phases, TweenMoveUpdate2Phase,
                         testing::Values(PhaseCase{"Regular", TweenMoveUpdate2::UpdateCallType::RegularPhase, true, true},
                                         PhaseCase{"Fixed", TweenMoveUpdate2::UpdateCallType::FixedPhase, false, true},
                                         PhaseCase{"Late", TweenMoveUpdate2::UpdateCallType::LatePhase, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenMoveUpdate2, NoObjectToMoveFinishesAtEntry) {
    Rig r;
    auto& a = r.Add<TweenMoveUpdate2>();
    // Specified without an object: the action is told to move a particular object, but there is
    // none.
    a.sceneNode = OwnerOrObject::Specified();
    // Turns the finish into a visible state change, since Follow would otherwise stay the active
    // state.
    r.machine->FindState("Follow")->AddTransition(StateMachine::kFinishedEvent, "Idle");
    r.Frames(1);
    EXPECT_EQ(r.machine->GetActiveStateName(), "Idle");
    // A missing object is accepted silently, without a log line.
    EXPECT_TRUE(r.engine.GetLog().GetLines().empty());
}

TEST(TweenMoveUpdate2, ObjectsDestroyedWhileActiveMakeTheStepsDoNothing) {
    Rig r;
    SceneObject* mover = r.scene.CreateObject("Drone");
    SceneObject* look = r.scene.CreateObject("Look");
    look->GetTransform().SetPosition({0, 0, 9});
    auto& a = r.Add<TweenMoveUpdate2>();
    a.sceneNode = OwnerOrObject::Specified(SceneObjectParameter(mover));
    a.transformPosition = r.target;
    a.vectorPosition = Vector3{1, 0, 0};
    a.lookAtObject = look;
    a.orientToPath = false;
    r.target->GetTransform().SetPosition({4, 0, 0});
    // Lets the mover travel and turn first, so that the frozen pose checked below is not simply
    // the starting one.
    r.Frames(2);
    r.scene.Destroy(r.target);
    r.scene.Destroy(look);
    // Taken after the target and the look object are destroyed; the offset is still set, but it
    // must not become a goal of its own.
    const Vector3 p = mover->GetTransform().GetPosition();
    const Quaternion q = mover->GetTransform().GetRotation();
    r.Frames(2);
    EXPECT_EQ(mover->GetTransform().GetPosition(), p);
    EXPECT_EQ(mover->GetTransform().GetRotation(), q);
    r.scene.Destroy(mover);
    r.Frames(2);
    EXPECT_EQ(a.GetMovedObject(), nullptr);
    // Unlike an object missing at entry, one lost later does not finish the action; its steps just
    // do nothing until the state is left.
    EXPECT_FALSE(a.IsFinished());
}

TEST(TweenRotateUpdate2, TurnsTheShorterWayFromZeroTo350) {
    Rig r;
    auto& a = r.Add<TweenRotateUpdate2>();
    a.vectorRotation = Vector3{0, 0, 350};
    r.Frames(1);
    const float z = r.owner->GetTransform().GetEulerAngles().z;
    // From 0 the goal of 350 is 10 degrees backwards, so the step goes slightly below zero, and
    // the angle reads back as 360 plus that negative value.
    EXPECT_NEAR(z, 360.0f + Step(0, -10), 1e-3f);
    // 200 frames of 0.02 seconds are 4 seconds, enough for the damping to settle within the
    // tolerance.
    r.Frames(200);
    EXPECT_NEAR(r.owner->GetTransform().GetEulerAngles().z, 350.0f, 1e-3f);
}

TEST(TweenRotateUpdate2, AimsAtATargetsAnglesPlusAnOffsetInTheChosenSpace) {
    Rig r;
    SceneObject* parent = r.scene.CreateObject("Turret");
    parent->GetTransform().SetEulerAngles({0, 0, 30});
    r.target->SetParent(parent, false);
    r.target->GetTransform().SetLocalEulerAngles({0, 0, 10});  // world 40
    auto& a = r.Add<TweenRotateUpdate2>();
    a.transformRotation = r.target;
    a.vectorRotation = Vector3{0, 0, 5};
    a.space = TweenSpace::Self;
    a.updateCall = TweenRotateUpdate2::UpdateCallType::LatePhase;
    r.Frames(2);
    // Self space uses the target's local angle: 10 + 5 = 15. Its world angle would give 40 + 5 =
    // 45.
    EXPECT_NEAR(a.GetHash().Get<Vector3>("rotation")->z, 15.0f, 1e-4f);
    EXPECT_EQ(a.GetHash().Get<bool>("islocal"), true);
    // Two steps in two frames: the one at entry, then the late one of frame 2.
    EXPECT_NEAR(r.owner->GetTransform().GetLocalEulerAngles().z, Step(Step(0, 15), 15), 1e-3f);
    r.scene.Destroy(r.target);
    const Quaternion q = r.owner->GetTransform().GetRotation();
    r.Frames(1);
    // Once the target is gone the rotation key disappears from the table, so the offset alone does
    // not turn the object.
    EXPECT_FALSE(a.GetHash().Has("rotation"));
    EXPECT_EQ(r.owner->GetTransform().GetRotation(), q);
}
