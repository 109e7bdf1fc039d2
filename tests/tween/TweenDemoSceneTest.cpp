// The tween demo scene: enemies chase the player in the late phase, the banner is paused, flipped and
// replayed by TweenControls driven by tween arrival events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

using namespace platform;

// The engine runs at a fixed 1/60 s step, so 400 frames cover about 6.7 s whatever the speed of
// the machine. The director's state is sampled once after each frame, so a state entered and left
// within one frame would not be listed.
TEST(TweenDemoScene, BannerGoesThroughItsControlsAndEnemiesCloseIn) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);
    auto loaded = SceneLoader::Load(engine, registry, std::string(SHMUP_SOURCE_DIR) + "/scenes/demo/wave.json");
    ASSERT_TRUE(loaded.scene);
    Scene& scene = engine.SetScene(std::move(loaded.scene));
    SceneObject* banner = scene.FindObject("Banner");
    SceneObject* player = scene.FindObject("Player");
    SceneObject* enemy = scene.FindObject("EnemyA");
    auto* director = scene.FindObject("BannerDirector")->GetComponent<StateMachine>();
    ASSERT_TRUE(banner && player && enemy && director);
    // Taken before the first frame, because the closing check asks only that this gap has shrunk.
    const float startGap = Vector3::Distance(enemy->GetTransform().GetPosition(), player->GetTransform().GetPosition());

    std::vector<std::string> visited;
    float heldY = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        engine.RunFrame();
        const std::string& state = director->GetActiveStateName();
        const float y = banner->GetTransform().GetPosition().y;
        // A name is added only when it differs from the last one, so a state that returns later,
        // like Shown, is listed again. The height on that first frame is the reference for the
        // frames that follow.
        if (visited.empty() || visited.back() != state) {
            visited.push_back(state);
            heldY = y;
        } else if (state == "Hold") {
            EXPECT_EQ(y, heldY) << "the banner moved while paused, frame " << frame;
        }
    }
    const std::vector<std::string> expected{"SlideIn", "Hold",   "Resume", "Shown",
                                            "SlideOut", "Replay", "Shown",  "SlideOut"};
    // Stops the test when fewer than eight states were seen, because begin() + 8 would then run
    // past the end. Further states are allowed.
    ASSERT_GE(visited.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.begin() + 8), expected);
    EXPECT_LT(Vector3::Distance(enemy->GetTransform().GetPosition(), player->GetTransform().GetPosition()), startGap);
    EXPECT_TRUE(engine.GetLog().GetLines().empty());
}
