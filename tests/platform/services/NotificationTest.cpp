/*
 * Checks that a notification's subscriptions follow the lifetime of the scene objects or
 * components they were made for. Destroying a subscriber silences it at once, before its memory is
 * released and even in the middle of a send, and moving subscriptions between notifications leaves
 * the dead ones behind.
 */
#include "platform/services/Notification.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"

using platform::Engine;
using platform::Notification;

namespace {

struct Listener : platform::Behaviour {
    std::vector<int> heard;
};

} // namespace

TEST(Notification, NeverReachesADestroyedSubscriber) {
    Engine engine;
    auto* a = engine.GetScene().CreateObject("A")->AddComponent<Listener>();
    auto* b = engine.GetScene().CreateObject("B")->AddComponent<Listener>();
    Notification<int> n;
    n.Subscribe(*a, [a](const int& v) { a->heard.push_back(v); });
    n.Subscribe(*b, [b](const int& v) { b->heard.push_back(v); });
    n.Send(1);
    // Destruction takes effect before the memory is released, so the next send meets a dead
    // subscriber still in memory, and the one after RunFrame meets a freed one.
    engine.GetScene().Destroy(&a->GetSceneObject());
    n.Send(2);
    EXPECT_EQ(b->heard, (std::vector<int>{1, 2}));
    engine.RunFrame();  // a's memory goes now
    n.Send(3);
    EXPECT_EQ(n.GetSubscriptionCount(), 1u);
    EXPECT_EQ(b->heard, (std::vector<int>{1, 2, 3}));
}

TEST(Notification, HandlersMayDestroyAndUnsubscribeDuringASend) {
    Engine engine;
    auto* a = engine.GetScene().CreateObject("A")->AddComponent<Listener>();
    auto* b = engine.GetScene().CreateObject("B")->AddComponent<Listener>();
    auto* c = engine.GetScene().CreateObject("C")->AddComponent<Listener>();
    Notification<int> n;
    // Subscribed first so that it runs first; b and c are then still waiting in the same send.
    n.Subscribe(*a, [&](const int& v) {
        a->heard.push_back(v);
        engine.GetScene().Destroy(b);  // b comes later in this very send
        n.Unsubscribe(*c);
    });
    n.Subscribe(*b, [b](const int& v) { b->heard.push_back(v); });
    n.Subscribe(*c, [c](const int& v) { c->heard.push_back(v); });
    n.Send(7);
    EXPECT_EQ(a->heard, (std::vector<int>{7}));
    EXPECT_TRUE(b->heard.empty());
    EXPECT_TRUE(c->heard.empty());
    EXPECT_EQ(n.GetSubscriptionCount(), 1u);
}

TEST(Notification, TakeFromKeepsTheOrderAndOnlyTheLive) {
    Engine engine;
    auto* a = engine.GetScene().CreateObject("A")->AddComponent<Listener>();
    auto* b = engine.GetScene().CreateObject("B")->AddComponent<Listener>();
    std::vector<std::string> order;
    Notification<int> oldOne, newOne;
    oldOne.Subscribe(*a, [&](const int&) { order.push_back("a"); });
    oldOne.Subscribe(*b, [&](const int&) { order.push_back("b"); });
    newOne.Subscribe(*b, [&](const int&) { order.push_back("b2"); });
    engine.GetScene().Destroy(a);
    newOne.TakeFrom(oldOne);
    // Adds nothing to the order, because its subscriptions have moved away. The later send runs
    // newOne's own handler before the one it took over.
    oldOne.Send(0);
    newOne.Send(0);
    EXPECT_EQ(order, (std::vector<std::string>{"b2", "b"}));
}
