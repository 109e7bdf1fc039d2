// The shipped demo level: every stage passes `check`, and its scripted session reads; the approach stage's
// ship follows the session's steering and fire, its raider waves spawn and clear, and pooled shots, raiders
// and shield bullets are reused rather than made again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/runtime/InputScript.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFolder = fs::path(SHMUP_SOURCE_DIR) / "scenes" / "demo";

// Runs a stage of the demo headless and returns its dump.
json RunStage(const testsupport::TempDir& dir, const std::string& stage, int frames, const std::string& input = "") {
    setenv("SHMUP_SETTINGS_DIR", (dir.Path() / "settings").c_str(), 1);
    app::RunOptions o;
    o.scene = (kFolder / stage).string();
    o.frames = frames;
    o.inputFile = input;
    o.outDir = (dir.Path() / "out").string();
    o.dumpFile = (dir.Path() / (stage + ".dump.json")).string();
    o.quiet = true;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 0) << err.str();
    unsetenv("SHMUP_SETTINGS_DIR");
    std::ifstream in(o.dumpFile);
    return json::parse(in);
}

std::vector<const json*> Named(const json& dump, const std::string& name) {
    std::vector<const json*> found;
    for (const auto& o : dump["objects"]) {
        if (o["name"] == name) {
            found.push_back(&o);
        }
    }
    return found;
}

const json& ComponentOf(const json& object, const std::string& type) {
    for (const auto& c : object["components"]) {
        if (c["type"] == type) {
            return c;
        }
    }
    static const json none;
    ADD_FAILURE() << object["name"] << " has no " << type;
    return none;
}

// Warnings and errors of a dump's log.
std::vector<json> Problems(const json& dump) {
    std::vector<json> lines;
    for (const auto& l : dump["log"]) {
        if (l["level"] != "info") {
            lines.push_back(l);
        }
    }
    return lines;
}

} // namespace

TEST(DemoLevel, EveryStageChecksAndTheSessionReads) {
    int stages = 0;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        if (entry.path().extension() == ".json") {
            std::ostringstream out, err;
            EXPECT_EQ(app::CheckScene(entry.path().string(), out, err), 0) << err.str();
            ++stages;
        }
    }
    EXPECT_EQ(stages, 5);
    platform::InputScript session;
    EXPECT_EQ(session.Load((kFolder / "demo.input").string()).GetMessage(), "");
    int steering = 0;
    int fire = 0;
    for (const auto& c : session.GetCommands()) {
        if (c.kind == platform::InputScript::Kind::Load) {
            EXPECT_TRUE(fs::exists(c.argument)) << c.argument;
        }
        steering += c.kind == platform::InputScript::Kind::Axis ? 1 : 0;
        fire += c.kind == platform::InputScript::Kind::Press ? 1 : 0;
    }
    EXPECT_GE(steering, 2);
    EXPECT_GE(fire, 3);
}

TEST(DemoLevel, TheApproachShipFollowsTheInputAndTheRaiderWavesSpawnAndClear) {
    testsupport::TempDir dir;
    const json idle = RunStage(dir, "demo.json", 179);
    // The session up to the frame before it loads the next stage (recording from frame 10 on).
    const json played = RunStage(dir, "demo.json", 179, (kFolder / "demo.input").string());
    for (const json* dump : {&idle, &played}) {
        EXPECT_TRUE(Problems(*dump).empty()) << dump->at("log").dump();
    }
    // Without input the ship keeps its place; steered right and up, then down and back left, it ends up
    // right of it and above it.
    const json& still = *Named(idle, "Ship Rig").at(0);
    const json& ship = *Named(played, "Ship Rig").at(0);
    EXPECT_FLOAT_EQ(still["position"][0].get<float>(), -2.2f);
    EXPECT_FLOAT_EQ(still["position"][1].get<float>(), -0.9f);
    EXPECT_GT(ship["position"][0].get<float>(), -2.2f + 0.5f);
    EXPECT_GT(ship["position"][1].get<float>(), -0.9f + 0.1f);
    // Four shots from a pool of two: the pool never grew, each shot flew twice and is back.
    EXPECT_EQ(ComponentOf(*Named(played, "Shot Pool").at(0), "ObjectPool")["count"], 2);
    const auto shots = Named(played, "Shot");
    ASSERT_EQ(shots.size(), 2u);
    for (const json* shot : shots) {
        EXPECT_EQ(ComponentOf(*shot, "PooledObject")["spawnCount"], 2);
    }
    for (const json* shot : Named(idle, "Shot")) {
        EXPECT_EQ(ComponentOf(*shot, "PooledObject")["spawnCount"], 0);  // no fire, no shot
    }
    // Two waves of three raiders from a pool of three, both spawned and cleared; the tally shows it.
    const json& raiders = *Named(played, "Raiders").at(0);
    EXPECT_EQ(ComponentOf(raiders, "WaveSpawner")["currentWave"], -1);
    EXPECT_EQ(ComponentOf(raiders, "StateMachine")["variables"]["cleared"]["value"], 2);
    EXPECT_EQ(ComponentOf(*Named(played, "Wave Counter").at(0), "UIText")["text"], "WAVES CLEARED 2");
    const auto raiderObjects = Named(played, "Raider");
    ASSERT_EQ(raiderObjects.size(), 3u);
    for (const json* raider : raiderObjects) {
        EXPECT_EQ(ComponentOf(*raider, "PooledObject")["spawnCount"], 2);
        EXPECT_EQ((*raider)["active"], false);
    }
}

TEST(DemoLevel, TheShieldStagesVolleysReuseTheirPooledBullets) {
    testsupport::TempDir dir;
    // A volley lives four seconds; at 60 frames a second the second volley is out after 300 frames.
    const json dump = RunStage(dir, "shield.json", 300);
    EXPECT_TRUE(dump["log"].empty()) << dump["log"].dump();
    EXPECT_EQ(ComponentOf(*Named(dump, "Bullet Pool").at(0), "ObjectPool")["count"], 12);
    const auto bullets = Named(dump, "Bullet");
    ASSERT_EQ(bullets.size(), 12u);
    for (const json* bullet : bullets) {
        EXPECT_EQ(ComponentOf(*bullet, "PooledObject")["spawnCount"], 2);
        EXPECT_EQ(ComponentOf(*bullet, "PooledObject")["spawned"], true);
    }
}
