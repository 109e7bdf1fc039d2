// Instances made at run time (a wave's prefab, a Spawn action's prefab, a pool that grows) come from what the
// scene load read: editing the prefab or an asset it names changes nothing until the scene is loaded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/EngineFixture.h"
#include "behaviours/TxtImport.h"
#include "platform/scene/Scene.h"

namespace {

class PrefabReads : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteSign("Sign", "hello");
    }
    void WriteSign(const std::string& name, const std::string& text) {
        dir.Write("prefabs/sign.json", R"({"name": ")" + name + R"(", "components": [
            {"type": "UIText"}, {"type": "TxtImport", "TextToUse": "sign.txt"}]})");
        dir.Write("sign.txt", text);
    }
    /// "NAME:TEXT" for each active instance, in the scene's order.
    std::vector<std::string> Signs() const {
        std::vector<std::string> out;
        for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
            auto* t = o->GetComponent<game::TxtImport>();
            if (t && o->IsActiveInHierarchy()) {
                out.push_back(o->GetName() + ":" + (t->TextToUse ? t->TextToUse->text : "none"));
            }
        }
        return out;
    }
    /// Frames of half a second until there are `count` instances (ten seconds at most).
    void RunUntil(size_t count) {
        engine->GetTime().SetFrameDelta(0.5f);
        for (int f = 0; f < 20 && Signs().size() < count; ++f) {
            Frame();
        }
    }
};

// One instance a second, from each kind of source.
struct Source {
    const char* name;
    const char* component;
    bool watched;  ///< the text is among the files the load read (checked at load), so --watch sees edits
};
const Source kSources[] = {
    {"wave", R"({"type": "WaveSpawner", "waves": [{"prefab": "prefabs/sign.json", "count": 3, "interval": 1}]})", true},
    {"Spawn action", R"({"type": "StateMachine", "states": [
        {"name": "Spawn", "actions": [{"type": "Spawn", "prefab": "prefabs/sign.json"}],
         "transitions": {"FINISHED": "Pause"}},
        {"name": "Pause", "actions": [{"type": "Wait", "seconds": 1}], "transitions": {"FINISHED": "Spawn"}}]})",
     true},
    {"growing pool", R"({"type": "ObjectPool", "prefab": "prefabs/sign.json", "initialCount": 0, "growBy": 1},
        {"type": "StateMachine", "states": [
        {"name": "Spawn", "actions": [{"type": "Spawn", "pool": "Source"}], "transitions": {"FINISHED": "Pause"}},
        {"name": "Pause", "actions": [{"type": "Wait", "seconds": 1}], "transitions": {"FINISHED": "Spawn"}}]})",
     true},
};

} // namespace

TEST_F(PrefabReads, RunTimeInstancesKeepWhatTheLoadReadAndANewLoadReadsTheEditedFiles) {
    for (const Source& s : kSources) {
        SCOPED_TRACE(s.name);
        Restart();
        WriteSign("Sign", "hello");
        const std::string scene =
            WriteScene("scene.json", std::string(R"({"objects": [{"name": "Source", "components": [)") +
                                         s.component + "]}]}");
        const std::vector<std::string> files = platform::SceneLoader::Load(*engine, registry, scene).files;
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& f) { return std::filesystem::path(f).filename() == "sign.txt"; }),
                  s.watched ? 1 : 0);
        LoadScene(scene);
        RunUntil(1);
        ASSERT_EQ(Signs(), (std::vector<std::string>{"Sign:hello"}));
        // Edited, then the prefab gone: the next instances are made as the first was.
        WriteSign("Edited", "changed");
        RunUntil(2);
        std::filesystem::remove(dir / "prefabs/sign.json");
        RunUntil(3);
        EXPECT_EQ(Signs(), (std::vector<std::string>(3, "Sign:hello")));

        // A new load (as F5 reloads) reads the files as they are now.
        WriteSign("Edited", "changed");
        LoadScene(scene);
        RunUntil(1);
        EXPECT_EQ(Signs(), (std::vector<std::string>{"Edited:changed"}));
    }
}
