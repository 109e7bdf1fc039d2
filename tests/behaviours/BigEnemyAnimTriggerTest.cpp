/*
 * Builds a boss with an animator in a bare engine, plays short bullet patterns frame by frame and
 * checks how their triggers switch the animator on and off. The component under test looks for a
 * pattern manager in the first frame and subscribes to its trigger event, so anything that should
 * affect this lookup is set up before RunFrame. Each trigger flips the animator's enabled state,
 * so an even number within one frame leaves no trace.
 */
#include "behaviours/BigEnemyAnimTrigger.h"

#include <gtest/gtest.h>

#include "platform/bullets/BulletPatternManager.h"
#include "platform/runtime/Engine.h"

using game::BigEnemyAnimTrigger;

namespace {

// Wraps the body in the root element so that tests write just the actions. A parse failure is
// reported with its first error, and the null pattern is still returned.
std::shared_ptr<const platform::BulletPattern> Pattern(const std::string& body) {
    auto r = platform::BulletPattern::Parse("<bulletml>" + body + "</bulletml>", "test.xml");
    EXPECT_TRUE(r.pattern) << (r.errors.empty() ? "" : r.Text(r.errors.front()));
    return r.pattern;
}

// Owns the engine whose scene holds the objects behind the pointers, so they must not be used
// after the Boss is gone. The manager stays null when none was asked for.
struct Boss {
    platform::Engine engine;
    platform::Animator* animator = nullptr;
    BigEnemyAnimTrigger* trigger = nullptr;
    platform::BulletPatternManager* manager = nullptr;

    Boss(const std::string& pattern, bool withManager = true) {
        platform::Scene& scene = engine.GetScene();
        platform::SceneObject* boss = scene.CreateObject("Boss");
        animator = boss->AddComponent<platform::Animator>();
        if (withManager) {
            manager = scene.CreateObject("Guns")->AddComponent<platform::BulletPatternManager>();
            manager->pattern = Pattern(pattern);
            // Played once, so that the number of triggers is known. A looping pattern would go on
            // flipping the animator.
            manager->loop = false;
        }
        trigger = boss->AddComponent<BigEnemyAnimTrigger>();
        trigger->Animator = animator;
    }
};

} // namespace

TEST(BigEnemyAnimTrigger, EveryTriggerFlipsTheAnimator) {
    // Turn 0: one trigger; turn 1: two (from the bullet fired at turn 0 and the top action); turn 2: one more.
    Boss b(R"(<action label="top"><trigger>open</trigger><fire><bullet><action><trigger>x</trigger>
              </action></bullet></fire><wait>1</wait><trigger>close</trigger><wait>1</wait><trigger>roar</trigger>
              </action>)");
    ASSERT_TRUE(b.animator->IsEnabled());
    // This one frame both subscribes and plays turn 0, so the subscription has to come before the
    // manager's first turn or the "open" trigger would be missed.
    b.engine.RunFrame();
    EXPECT_FALSE(b.animator->IsEnabled());
    EXPECT_TRUE(b.trigger->IsSubscribed());
    b.engine.RunFrame();
    EXPECT_FALSE(b.animator->IsEnabled()); // two in one frame leave it as it was
    b.engine.RunFrame();
    EXPECT_TRUE(b.animator->IsEnabled());
}

TEST(BigEnemyAnimTrigger, WithoutAManagerNothingIsSubscribed) {
    Boss b("", false);
    b.engine.RunFrame();
    EXPECT_FALSE(b.trigger->IsSubscribed());
    EXPECT_TRUE(b.animator->IsEnabled());
}

TEST(BigEnemyAnimTrigger, AnInactiveManagerIsNotFound) {
    Boss b(R"(<action label="top"><trigger>t</trigger></action>)");
    // Has to happen before the first frame, because that is when the manager is looked up.
    b.manager->GetSceneObject().SetActive(false);
    b.engine.RunFrame();
    EXPECT_FALSE(b.trigger->IsSubscribed());
}

TEST(BigEnemyAnimTrigger, ADestroyedSubscriberReceivesNothing) {
    // The wait moves the trigger to turn 2, the third frame. That leaves one frame to subscribe
    // and one to clear away the destroyed component.
    Boss b(R"(<action label="top"><wait>2</wait><trigger>t</trigger></action>)");
    b.engine.RunFrame();
    ASSERT_TRUE(b.trigger->IsSubscribed());
    ASSERT_EQ(b.manager->GetTriggerEvent().GetSubscriberCount(), 1);
    b.engine.GetScene().Destroy(b.trigger);
    // The count falls at once, before another frame runs. A subscription that outlived the
    // component would call into freed memory when the trigger fires.
    EXPECT_EQ(b.manager->GetTriggerEvent().GetSubscriberCount(), 0);
    b.engine.RunFrame(); // its memory goes at the end of this frame
    b.engine.RunFrame(); // the trigger fires now
    EXPECT_TRUE(b.animator->IsEnabled());
}

TEST(BigEnemyAnimTrigger, AMissingAnimatorIsSkipped) {
    Boss b(R"(<action label="top"><trigger>t</trigger></action>)");
    // Destroyed before the first frame, in which the trigger also fires. The subscription does not
    // depend on the animator, and the flip is passed over.
    b.engine.GetScene().Destroy(b.animator);
    b.engine.RunFrame();
    EXPECT_TRUE(b.trigger->IsSubscribed());
}
