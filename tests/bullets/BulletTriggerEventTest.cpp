/*
 * Checks how long a trigger subscription lasts: it ends when the subscribing component's object is
 * destroyed, when its handle is reset or when the event itself goes away. Handlers append to a
 * shared string, so both the calls and their order can be compared.
 */
#include "platform/bullets/BulletTriggerEvent.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"

TEST(BulletTriggerEvent, EndsWithItsSubscriberOrItsHandle) {
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    platform::SceneObject* source = scene.CreateObject("Bullet");
    platform::SceneObject* a = scene.CreateObject("A");
    platform::SceneObject* b = scene.CreateObject("B");
    auto* ca = a->AddComponent<platform::Behaviour>();
    auto* cb = b->AddComponent<platform::Behaviour>();

    platform::BulletTriggerEvent event;
    std::string log;
    auto sa = event.Subscribe(
        *ca, [&](platform::SceneObject& o, const std::string& n) { log += "a:" + o.GetName() + ":" + n + " "; });
    auto sb = event.Subscribe(*cb, [&](platform::SceneObject&, const std::string& n) {
        log += "b:" + n + " ";
        scene.Destroy(a); // destroyed by an earlier handler of the next raise
    });
    event.Raise(*source, "one");
    EXPECT_EQ(log, "a:Bullet:one b:one ");
    // No frame has run since the handler called Destroy, so the subscription ends at the call and
    // the second raise reaches just the other handler.
    EXPECT_FALSE(sa.IsActive());
    event.Raise(*source, "two");
    EXPECT_EQ(log, "a:Bullet:one b:one b:two ");
    sb.Reset();
    event.Raise(*source, "three");
    EXPECT_EQ(log, "a:Bullet:one b:one b:two ");
    EXPECT_EQ(event.GetSubscriberCount(), 0);
}

TEST(BulletTriggerEvent, AHandleMayOutliveItsEvent) {
    platform::Engine engine;
    auto* c = engine.GetScene().CreateObject("A")->AddComponent<platform::Behaviour>();
    // Declared outside the block so that it outlives the event.
    platform::BulletTriggerEvent::Subscription s;
    {
        platform::BulletTriggerEvent event;
        s = event.Subscribe(*c, [](platform::SceneObject&, const std::string&) {});
        EXPECT_TRUE(s.IsActive());
    }
    EXPECT_FALSE(s.IsActive());
    // The event no longer exists here, so a reset must not reach into it.
    s.Reset();
}
