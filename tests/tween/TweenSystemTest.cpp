/*
 * Checks that the tween system turns clock progress into values on scene objects and passes
 * controls on to the tweens a selector picks. Tests add tweens from settings, step them with
 * Update and read the result from the transform, sprite or callback. Controls return how many
 * tweens they changed, and those that move a tween write its value without waiting for an Update.
 * Most tests call Update themselves to pick the exact step; the last one lets the engine do it.
 */
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

using namespace platform;

namespace {

// Members are initialised in the order they are declared, and each depends on the ones above it,
// so engine must stay first and tweens must follow scene.
class TweenSystemTest : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenSystem& tweens = scene.GetSystem<TweenSystem>();
    SceneObject* a = scene.CreateObject("A");
    SceneObject* b = scene.CreateObject("B");
    SceneObject* c = scene.CreateObject("C");

    // Leaves duration and ease at their defaults, which make a linear move of 1 s: the tests rely
    // on a step of 1 s finishing it. The start is the target's current position.
    std::shared_ptr<Tween> MoveX(SceneObject* target, float toX, std::string id = {}, SceneObject* idObject = nullptr) {
        TweenSettings s;
        s.target = target;
        s.to = {toX, 0, 0};
        s.id = std::move(id);
        s.idObject = idObject;
        return tweens.Add(std::move(s));
    }
};

} // namespace

TEST_F(TweenSystemTest, MovesItsTargetAlongTheEasedWay) {
    a->GetTransform().SetPosition({1, 0, 0});
    TweenSettings s;
    s.target = a;
    s.to = {3, 0, 0};
    s.ease = Ease::InQuad;
    tweens.Add(s);
    tweens.Update(0.5f);
    // Halfway in time InQuad gives 0.5 * 0.5 = 0.25, so x is 1 + 0.25 * 2 = 1.5.
    EXPECT_EQ(a->GetTransform().GetPosition(), (Vector3{1.5f, 0, 0}));  // from the current position
    tweens.Update(0.5f);
    EXPECT_EQ(a->GetTransform().GetPosition(), (Vector3{3, 0, 0}));
}

TEST_F(TweenSystemTest, RotatesScalesFadesAndAnimatesNumbers) {
    auto* sprite = b->AddComponent<SpriteRenderer>();
    TweenSettings rotate;
    rotate.kind = TweenKind::Rotate;
    rotate.target = a;
    rotate.to = {0, 0, 90};
    tweens.Add(rotate);
    TweenSettings scale;
    scale.kind = TweenKind::Scale;
    scale.target = a;
    scale.to = {3, 3, 3};
    tweens.Add(scale);
    TweenSettings fade;
    fade.kind = TweenKind::Fade;
    fade.target = b;
    fade.toValue = 0.0f;
    tweens.Add(fade);
    float seen = -1.0f;
    TweenSettings number;
    number.kind = TweenKind::Float;
    number.fromValue = 10.0f;
    number.toValue = 20.0f;
    number.onUpdate = [&seen](float v) { seen = v; };
    tweens.Add(number);

    // Half of the default second puts every value midway: scale from 1 to 3 gives 2, and the
    // number from 10 to 20 gives 15.
    tweens.Update(0.5f);
    EXPECT_NEAR(a->GetTransform().GetEulerAngles().z, 45.0f, 1e-4f);
    EXPECT_EQ(a->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(sprite->color.a, 0.5f);
    EXPECT_EQ(seen, 15.0f);
}

TEST_F(TweenSystemTest, ControlsReachAllOrByIdOrByObjectIdOrTargetAndCountWhatChanged) {
    MoveX(a, 1, "wave");
    MoveX(b, 1, "wave", c);
    MoveX(c, 1);
    MoveX(a, 1, "other");
    EXPECT_EQ(tweens.Pause(TweenSelector::Id("wave")), 2);
    EXPECT_EQ(tweens.Pause(TweenSelector::Id("wave")), 0);     // already paused
    EXPECT_EQ(tweens.Pause(TweenSelector::Object(c)), 1);      // its own tween; b's (object id c) was paused
    EXPECT_EQ(tweens.Play(TweenSelector::Object(c)), 2);       // b's by object id, c's by target
    // The paused "wave" tween on a has no object id, yet a null object must not match it.
    EXPECT_EQ(tweens.Play(TweenSelector::Object(nullptr)), 0);
    EXPECT_EQ(tweens.Pause(TweenSelector::Id("")), 0);
    // Three are still running: b's and c's, just resumed, and "other", which was never paused.
    EXPECT_EQ(tweens.Pause(TweenSelector::All()), 3);  // "wave" on a is still paused
    EXPECT_EQ(tweens.Play(TweenSelector::All()), 4);
}

TEST_F(TweenSystemTest, ControlsThatMoveATweenWriteItsValueAtOnce) {
    TweenSettings s;
    s.target = a;
    s.to = {4, 0, 0};
    s.duration = 2.0f;
    s.delay = 1.0f;
    tweens.Add(s);
    // The position leaves out the 1 s delay: 1.5 s of 2 s is 0.75 of the way to 4, which is 3.
    // GoTo leaves the tween paused unless asked to play.
    EXPECT_EQ(tweens.GoTo(TweenSelector::All(), 1.5f), 1);
    EXPECT_EQ(a->GetTransform().GetPosition().x, 3.0f);
    tweens.Update(1.0f);  // paused there
    EXPECT_EQ(a->GetTransform().GetPosition().x, 3.0f);
    EXPECT_EQ(tweens.Rewind(TweenSelector::All()), 1);
    EXPECT_EQ(a->GetTransform().GetPosition().x, 0.0f);
    EXPECT_EQ(tweens.Complete(TweenSelector::All()), 1);
    EXPECT_EQ(a->GetTransform().GetPosition().x, 4.0f);
    // Plays back from the end at 2 s, so after 0.5 s the tween is at 1.5 s and x is 3 again.
    EXPECT_EQ(tweens.SmoothRewind(TweenSelector::All()), 1);
    tweens.Update(0.5f);
    EXPECT_EQ(a->GetTransform().GetPosition().x, 3.0f);
    tweens.Update(10.0f);
    EXPECT_EQ(a->GetTransform().GetPosition().x, 0.0f);
    // Having arrived at the start, the smooth rewind also clears the delay progress, so the next
    // Play waits out the delay again.
    EXPECT_EQ(tweens.GetTweens()[0]->GetState(), (TweenState{0.0f, 0.0f, 0, false, false, false, false}));
}

TEST_F(TweenSystemTest, CompletionCallbacksRunWhenPlayedToTheEndOrWhenAskedFor) {
    int done = 0;
    TweenSettings s;
    s.target = a;
    s.onComplete = [&done] { ++done; };
    tweens.Add(s);
    tweens.Complete(TweenSelector::All());
    EXPECT_EQ(done, 0);
    // Complete changes nothing on a tween already at its end, so it has to be restarted before
    // each further check.
    tweens.Restart(TweenSelector::All());
    tweens.Complete(TweenSelector::All(), true);
    EXPECT_EQ(done, 1);
    tweens.Restart(TweenSelector::All());
    tweens.Update(2.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenSystemTest, ATweenWhoseTargetIsDestroyedIsDroppedAndAutoKillDropsFinishedOnes) {
    MoveX(a, 1, "gone");
    TweenSettings once;
    once.target = b;
    once.autoKill = true;
    // The returned shared_ptr keeps the tween readable after the system has dropped it.
    auto kept = tweens.Add(once);
    scene.Destroy(a);
    tweens.Update(2.0f);
    EXPECT_TRUE(kept->IsKilled());
    EXPECT_EQ(tweens.Play(TweenSelector::Id("gone")), 0);
    EXPECT_TRUE(tweens.GetTweens().empty());
    tweens.EndOfFrame();
    EXPECT_EQ(tweens.Kill(TweenSelector::All()), 0);
}

TEST_F(TweenSystemTest, CallbacksMayAddTweensAndControlOthersWhileTheyRun) {
    TweenSettings s;
    s.target = a;
    // Runs inside Update, so the tween list grows while it is being worked through, and the pause
    // reaches both the new tween and c's.
    s.onComplete = [this] {
        MoveX(b, 5);
        tweens.Pause(TweenSelector::All());
    };
    tweens.Add(s);
    MoveX(c, 1);
    tweens.Update(1.0f);
    EXPECT_EQ(tweens.GetTweens().size(), 3u);
    // c's tween would also have finished in that 1 s step. That it can still be played shows the
    // pause took hold before its turn came.
    EXPECT_EQ(tweens.Play(TweenSelector::All()), 2);  // the finished one stays complete
}

TEST_F(TweenSystemTest, RunsEveryFrameFromTheEngine) {
    engine.GetTime().SetFrameDelta(0.25f);
    MoveX(a, 1);
    engine.RunFrame();
    EXPECT_EQ(a->GetTransform().GetPosition().x, 0.25f);
}
