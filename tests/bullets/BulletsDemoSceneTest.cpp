// The bullet demo scene runs: the boss fires its pattern and its triggers switch the boss's animator.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "app/Runner.h"

namespace {

// Returns the first component of that type on an object of that name, or null if there is none.
// The pointer leads into the dump, so the dump has to outlive it.
const nlohmann::json* FindComponent(const nlohmann::json& dump, const std::string& object, const std::string& type) {
    for (const auto& o : dump["objects"]) {
        if (o["name"] == object) {
            for (const auto& c : o["components"]) {
                if (c["type"] == type) {
                    return &c;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

// Each checkpoint runs the scene from its start and reads the state dumped at its end. Frame 90
// lies between the roar at turn 0 and the calm at turn 180, so the animator is on; frame 200 lies
// past the calm, so it is off.
TEST(BulletsDemoScene, TheBossFiresAndItsTriggersSwitchItsAnimation) {
    testsupport::TempDir dir;
    // The first attack roars at turn 0 and calms at turn 180: the animator runs in between.
    const std::pair<int, bool> checkpoints[] = {{90, true}, {200, false}};
    for (const auto& [frames, animating] : checkpoints) {
        app::RunOptions o;
        o.scene = std::string(SHMUP_SOURCE_DIR) + "/scenes/demo/boss.json";
        o.frames = frames;
        o.outDir = (dir.Path() / std::to_string(frames)).string();
        o.dumpFile = (dir.Path() / (std::to_string(frames) + ".json")).string();
        std::ostringstream out, err;
        ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
        std::ifstream in(o.dumpFile);
        const nlohmann::json dump = nlohmann::json::parse(in);
        // The scene must run without logging a single line.
        EXPECT_TRUE(dump["log"].empty()) << dump["log"].dump();
        const nlohmann::json* guns = FindComponent(dump, "Boss Guns", "BulletPatternManager");
        const nlohmann::json* animator = FindComponent(dump, "Boss", "Animator");
        const nlohmann::json* trigger = FindComponent(dump, "Boss", "BigEnemyAnimTrigger");
        // The three pointers are dereferenced below, so a missing component has to end the test
        // here.
        ASSERT_TRUE(guns && animator && trigger);
        // One turn per frame, which is what lets the checkpoints be given in turns.
        EXPECT_EQ((*guns)["turn"], frames);
        EXPECT_GT((*guns)["bulletCount"].get<int>(), 20);
        EXPECT_EQ((*trigger)["subscribed"], true);
        EXPECT_EQ((*animator)["enabled"], animating) << frames;
    }
}
