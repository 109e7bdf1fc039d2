/*
 * Follows a share request from ShowShareDialog to the DialogFinished notification, for the
 * platform's own service and for the simulated one that replaces it. Install swaps the shared
 * service of an engine, after which answers come by explicit call or automatically after a number
 * of frames.
 */
#include "platform/services/SimulatedShareService.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"

using platform::Engine;
using platform::ShareResult;
using platform::ShareService;
using platform::SimulatedShareService;

namespace {

struct Listener : platform::Behaviour {
    std::vector<ShareResult> results;
    void Listen(ShareService& s) {
        s.DialogFinished().Subscribe(*this, [this](const ShareResult& r) { results.push_back(r); });
    }
};

} // namespace

TEST(ShareService, ThePlatformServiceNeverAnswers) {
    Engine engine;
    ShareService& service = ShareService::Shared(engine.GetServices());
    EXPECT_EQ(&service, &ShareService::Shared(engine.GetServices()));
    auto* l = engine.GetScene().CreateObject("L")->AddComponent<Listener>();
    l->Listen(service);
    service.ShowShareDialog();
    // Gives a delayed answer time to appear before its absence is checked.
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
    }
    EXPECT_TRUE(l->results.empty());
}

TEST(SimulatedShareService, InstallKeepsSubscribersAndAnswersWhenTold) {
    Engine engine;
    auto* l = engine.GetScene().CreateObject("L")->AddComponent<Listener>();
    // Subscribes before the swap, so the results counted below also prove that Install carried the
    // subscription over.
    l->Listen(ShareService::Shared(engine.GetServices()));
    SimulatedShareService& sim = SimulatedShareService::Install(engine);
    EXPECT_EQ(&sim, &SimulatedShareService::Install(engine));
    EXPECT_EQ(&ShareService::Shared(engine.GetServices()), &sim);

    ShareService::Shared(engine.GetServices()).ShowShareDialog();
    EXPECT_EQ(sim.GetRequestCount(), 1);
    sim.Answer({"mail", "chat"});
    sim.Cancel();
    sim.AnswerWithoutList();
    ASSERT_EQ(l->results.size(), 3u);
    EXPECT_EQ(l->results[0].destinations, (std::vector<std::string>{"mail", "chat"}));
    EXPECT_TRUE(l->results[0].WasShared());
    EXPECT_FALSE(l->results[1].WasShared());
    // A cancelled dialog still has a destinations value but does not count as shared, while an
    // answer without a list has no value at all.
    EXPECT_TRUE(l->results[1].destinations.has_value());
    EXPECT_FALSE(l->results[2].destinations.has_value());
}

TEST(SimulatedShareService, AutoAnswerComesTheGivenNumberOfFramesAfterTheRequest) {
    Engine engine;
    SimulatedShareService& sim = SimulatedShareService::Install(engine);
    auto* l = engine.GetScene().CreateObject("L")->AddComponent<Listener>();
    l->Listen(sim);
    // With a delay of 2, the first frame after the request brings nothing and the second delivers
    // the answer.
    sim.SetAutoAnswer(ShareResult{std::vector<std::string>{"video site"}}, 2);
    engine.RunFrame();
    sim.ShowShareDialog();  // counts as made in the next frame
    engine.RunFrame();
    EXPECT_TRUE(l->results.empty());
    engine.RunFrame();
    ASSERT_EQ(l->results.size(), 1u);
    // Further frames show that one request gets a single answer.
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(l->results.size(), 1u);
}
