// The sprite-sheet scene (scenes/sprites/): the beacon sheet the art script exports plays three tags; the
// one played once ends after its 800 ms (48 frames of 1/60 s after the first) and its state machine starts
// another tag in a loop.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "app/Runner.h"

namespace {

const nlohmann::json& Find(const nlohmann::json& dump, const std::string& object, const std::string& type) {
    for (const auto& o : dump["objects"]) {
        for (const auto& c : o["components"]) {
            if (o["path"] == object && c["type"] == type) {
                return c;
            }
        }
    }
    static const nlohmann::json none;
    return none;
}

TEST(SpriteSheetScene, TheFadeEndsAndItsMachinePlaysTheGlow) {
    const std::string scene = std::string(SHMUP_SOURCE_DIR) + "/scenes/sprites/sprites.json";
    std::ostringstream checkOut, checkErr;
    ASSERT_EQ(app::CheckScene(scene, checkOut, checkErr), 0) << checkErr.str();
    struct Case {
        int frames;
        const char* state;
        const char* tag;
        int fadeFrame;
        int blinkFrame;
    } cases[] = {
        {1, "Fading", "fade", 5, 0},
        {48, "Fading", "fade", 2, 2},
        {49, "Glowing", "glow", 0, 2},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        app::RunOptions o;
        o.scene = scene;
        o.frames = c.frames;
        o.outDir = dir / "out";
        o.dumpFile = dir / "dump.json";
        std::ostringstream out, err;
        ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
        std::ifstream in(o.dumpFile);
        const nlohmann::json dump = nlohmann::json::parse(in);
        EXPECT_TRUE(dump["log"].empty()) << dump["log"].dump();
        EXPECT_EQ(Find(dump, "Fade", "StateMachine")["activeState"], c.state) << c.frames;
        EXPECT_EQ(Find(dump, "Fade", "Animator")["tag"], c.tag) << c.frames;
        EXPECT_EQ(Find(dump, "Fade", "Animator")["frameIndex"], c.fadeFrame) << c.frames;
        EXPECT_EQ(Find(dump, "Blink", "Animator")["frameIndex"], c.blinkFrame) << c.frames;
    }
}

} // namespace
