// The playable level (scenes/level1/), played headless by its input scripts: the winning run clears the
// waves, destroys the boss and keeps a life; the losing run reaches game over; both screens lead back to the
// title; a recorded run logs the shots, hits and explosions in the frames they were heard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"

using nlohmann::json;
using testsupport::ReadBytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path kLevel = fs::path(SHMUP_SOURCE_DIR) / "scenes" / "level1";

json Play(const TempDir& dir, const std::string& inputFile, int frames) {
    app::RunOptions o;
    o.scene = (kLevel / "level1.json").string();
    o.frames = frames;
    o.inputFile = inputFile;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    o.quiet = true;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 0) << err.str();
    std::ifstream in(o.dumpFile);
    return json::parse(in);
}

const json* Find(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) {
            return &o;
        }
    }
    return nullptr;
}

const json& Component(const json& dump, const std::string& path, const std::string& type,
                      const std::string& machine = "") {
    if (const json* o = Find(dump, path)) {
        for (const auto& c : (*o)["components"]) {
            if (c["type"] == type && (machine.empty() || c["name"] == machine)) {
                return c;
            }
        }
    }
    ADD_FAILURE() << path << " has no " << type << " " << machine;
    static const json none;
    return none;
}

std::string State(const json& dump, const std::string& path, const std::string& machine) {
    const json& c = Component(dump, path, "StateMachine", machine);
    return c.is_object() && c["activeState"].is_string() ? c["activeState"].get<std::string>() : "";
}

std::string Text(const json& dump, const std::string& path) { return Component(dump, path, "UIText")["text"]; }

bool Active(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

int LivesLeft(const json& dump) { return Component(dump, "Player", "Health")["hitPoints"].get<int>(); }

// The waves give 100, 150 and 300 a kill, the boss 5000: above this, the boss and some waves fell.
constexpr int kVictoryScore = 6000;

} // namespace

TEST(LevelOne, EveryLevelFileChecks) {
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(kLevel)) {
        if (entry.path().extension() == ".json") {
            std::ostringstream out, err;
            EXPECT_EQ(app::CheckScene(entry.path().string(), out, err), 0) << err.str();
            EXPECT_EQ(err.str(), "");
            ++scenes;
        }
    }
    EXPECT_EQ(scenes, 1);
}

// One wrong name in the level file: `check` names it with its pointer, and nothing runs.
TEST(LevelOne, CheckRefusesAMissingClipLayerPrefabOrPattern) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"\"sounds/shot.wav\"", "\"sounds/shoot.wav\"",
         "/objects/15/components/4/states/1/actions/1/clip: asset file \"sounds/shoot.wav\" not found"},
        {"\"layer\": \"player\"", "\"layer\": \"players\"",
         "/objects/15/components/1/layer: unknown layer \"players\"; did you mean player?"},
        {"\"prefabs/diver.json\"", "\"prefabs/divers.json\"",
         "/objects/18/components/0/waves/1/prefab: asset file \"prefabs/divers.json\" not found"},
        {"\"patterns/boss-phase2.xml\"", "\"patterns/boss-phase3.xml\"",
         "/objects/17/children/2/components/0/pattern: asset file \"patterns/boss-phase3.xml\" not found"},
        // A folder where a file belongs, for each kind of asset the level has.
        {"\"patterns/boss-phase1.xml\"", "\"patterns\"", 
         "/objects/17/children/1/components/0/pattern: asset path \"patterns\" is a folder, not a file"},
        {"\"sounds/shot.wav\"", "\"sounds\"", 
         "/objects/15/components/4/states/1/actions/1/clip: asset path \"sounds\" is a folder, not a file"},
        {"\"prefabs/diver.json\"", "\"prefabs/\"", 
         "/objects/18/components/0/waves/1/prefab: asset path \"prefabs/\" is a folder, not a file"},
        {"\"music/theme.wav\"", "\"music\"", 
         "/objects/9/components/1/musicFile/file: asset path \"music\" is a folder, not a file"},
        {"\"art/ship.png\"", "\"art\"", 
         "/objects/15/children/0/components/0/sprite/texture: asset path \"art\" is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        TempDir dir;
        fs::copy(kLevel, dir / "level1", fs::copy_options::recursive);
        std::string text = ReadBytes(kLevel / "level1.json");
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string scene = dir.Write("level1/level1.json", text);
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 2);
        EXPECT_EQ(err.str(), scene + ": " + c.message + "\n1 problem found\n");
    }
}

TEST(LevelOne, TheTitleWaitsForFire) {
    TempDir dir;
    const json dump = Play(dir, dir.Write("idle.input", "# nothing pressed\n"), 300);
    EXPECT_EQ(State(dump, "Director", "Director"), "Title");
    EXPECT_TRUE(Active(dump, "Title"));
    EXPECT_FALSE(Active(dump, "Player"));
    EXPECT_FALSE(Active(dump, "HUD"));
    EXPECT_EQ(Component(dump, "Director", "WaveSpawner")["currentWave"], -1);
}

TEST(LevelOne, TheWinningScriptDestroysTheBossWithALifeLeft) {
    TempDir dir;
    const std::string script = (kLevel / "victory.input").string();
    {
        SCOPED_TRACE("waves over, the boss in its second phase");
        const json dump = Play(dir, script, 2000);
        EXPECT_EQ(State(dump, "Director", "Director"), "Boss");
        EXPECT_EQ(State(dump, "Boss", "Phases"), "Phase 2");
        EXPECT_EQ(Find(dump, "Boss/Guns 1"), nullptr);  // destroyed with its bullets at the phase change
        EXPECT_TRUE(Active(dump, "Boss/Guns 2"));
        EXPECT_LT(Component(dump, "Boss", "Health")["hitPoints"].get<int>(), 30);
        EXPECT_EQ(Component(dump, "Director", "WaveSpawner")["alive"], 0);
    }
    {
        SCOPED_TRACE("victory");
        const json dump = Play(dir, script, 2440);
        EXPECT_EQ(State(dump, "Director", "Director"), "Victory Wait");
        EXPECT_TRUE(Active(dump, "Victory"));
        EXPECT_EQ(Find(dump, "Boss"), nullptr);
        EXPECT_EQ(Text(dump, "HUD/Score Text"), "SCORE 6900");
        EXPECT_GT(std::stoi(Text(dump, "HUD/Score Text").substr(6)), kVictoryScore);
        EXPECT_EQ(LivesLeft(dump), 1);
        EXPECT_EQ(Text(dump, "HUD/Lives Text"), "LIVES 1");
        EXPECT_EQ(State(dump, "Player", "Life"), "Alive");
        EXPECT_EQ(Component(dump, "Main Camera", "PixelPerfectCamera")["cameraZoom"], 2);
    }
    {
        SCOPED_TRACE("fire on the victory screen: the title again");
        const json dump = Play(dir, script, 2500);
        EXPECT_EQ(State(dump, "Director", "Director"), "Title");
        EXPECT_TRUE(Active(dump, "Title"));
        EXPECT_FALSE(Active(dump, "Victory"));
    }
}

TEST(LevelOne, TheIdleScriptLosesEveryLife) {
    TempDir dir;
    const std::string script = (kLevel / "defeat.input").string();
    {
        SCOPED_TRACE("game over");
        const json dump = Play(dir, script, 2300);
        EXPECT_EQ(State(dump, "Director", "Director"), "Game Over Wait");
        EXPECT_TRUE(Active(dump, "Game Over"));
        EXPECT_FALSE(Active(dump, "Player"));
        EXPECT_EQ(LivesLeft(dump), 0);
        EXPECT_EQ(State(dump, "Player", "Life"), "Dead");
        EXPECT_EQ(Text(dump, "HUD/Lives Text"), "LIVES 0");
        EXPECT_EQ(Text(dump, "HUD/Score Text"), "SCORE 0");
    }
    {
        SCOPED_TRACE("fire on the game-over screen: the title again");
        const json dump = Play(dir, script, 2500);
        EXPECT_EQ(State(dump, "Director", "Director"), "Title");
        EXPECT_FALSE(Active(dump, "Game Over"));
    }
}

// Recording the first waves of the winning run, and a screenshot (the capture tool's keys): the event log
// has a line for every shot, hit and explosion, in the recorded frame the sound started.
TEST(LevelOne, ARecordedRunLogsEverySoundInItsFrame) {
    TempDir dir;
    const std::string script =
        dir.Write("record.input", "5 key 9\n100 key 0\n" + ReadBytes(kLevel / "victory.input") + "300 key 9\n");
    Play(dir, script, 310);
    std::string log;
    int screenshots = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("AudioData_", 0) == 0) {
            log = ReadBytes(entry.path());
        }
        screenshots += name.rfind("Screenshot_", 0) == 0;
    }
    EXPECT_EQ(screenshots, 1);
    ASSERT_NE(log, "");
    std::vector<std::string> shots, hits, explosions;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(",AUDIO,sounds/shot.wav,") != std::string::npos) {
            shots.push_back(line);
        } else if (line.find(",AUDIO,sounds/hit.wav,") != std::string::npos) {
            hits.push_back(line);
        } else if (line.find(",AUDIO,sounds/explosion.wav,") != std::string::npos) {
            explosions.push_back(line);
        }
    }
    // Fire goes down in frame 45, the recording's frame 40 (it started in frame 5, which is not captured);
    // the gun fires every 0.15 s, five recorded frames at 30 per second, from the ship's place.
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front(), "40,AUDIO,sounds/shot.wav,-1.8,0,0,1.333333");
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(std::stoi(shots[i]), 40 + 5 * static_cast<int>(i)) << shots[i];
    }
    EXPECT_EQ(shots.size(), 51u);
    // The first drifter (spawned at y 0.5) is hit once, then destroyed by the next shot four frames later.
    ASSERT_FALSE(hits.empty());
    ASSERT_FALSE(explosions.empty());
    EXPECT_EQ(hits.front(), "66,AUDIO,sounds/hit.wav,2.496665,0.5,0,2.199999");
    EXPECT_EQ(explosions.front(), "70,AUDIO,sounds/explosion.wav,2.349997,0.5,0,2.333333");
    EXPECT_EQ(hits.size(), 10u);
    EXPECT_EQ(explosions.size(), 10u);
}
