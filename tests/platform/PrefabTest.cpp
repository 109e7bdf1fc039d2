// Prefabs: uses with their own name and pose, overrides by object path and type, nesting, references inside
// an instance, cycles, and check messages that name both the prefab's place and the use's.

#include <gtest/gtest.h>

#include <sstream>

#include "../support/TempDir.h"
#include "app/AllTypes.h"
#include "app/Runner.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace {

// An enemy with a gun below it and a barrel below that.
const char* kEnemy = R"({"name": "Enemy", "position": [9, 9, 0], "components": [
    {"type": "Background", "speed": 1},
    {"type": "BulletPatternManager", "target": "Barrel", "running": false}],
  "children": [{"name": "Gun", "components": [{"type": "Rotate", "m_RotationSpeed": [0, 0, 5]}],
                "children": [{"name": "Barrel", "components": [{"type": "SpriteRenderer", "sortingOrder": 2}]}]}]})";

// Loads a scene file and keeps the engine and registry next to the result. Members are destroyed
// in reverse order, so the scene goes before the registry and the engine it was loaded with.
struct Loaded {
    platform::Engine engine;
    platform::Registry registry;
    // Null when the load was refused. A test must assert it before calling Find or Field, and then
    // print the diagnostics.
    std::unique_ptr<platform::Scene> scene;
    std::vector<platform::Diagnostic> diagnostics;

    explicit Loaded(const std::string& path) {
        // Types must be registered before the load, which looks up the component types named in
        // the file.
        app::RegisterAllTypes(registry);
        platform::SceneLoadResult r = platform::SceneLoader::Load(engine, registry, path);
        scene = std::move(r.scene);
        diagnostics = std::move(r.diagnostics);
    }
    // Compares full paths such as "E/Gun/Barrel". If several objects share a path, the first in
    // the scene's order is returned; null means there is none.
    platform::SceneObject* Find(const std::string& path) const {
        for (platform::SceneObject* o : scene->GetObjects()) {
            if (o->GetPath() == path) {
                return o;
            }
        }
        return nullptr;
    }
    /// A field of the first component of `type` on the object at `path`, in its file form.
    nlohmann::json Field(const std::string& path, const std::string& type, const std::string& field) const {
        platform::SceneObject* o = Find(path);
        const platform::TypeInfo* info = registry.Find(type);
        if (!o || !info) {
            // Failures come back as JSON strings, so a comparison fails with a readable reason
            // instead of a crash.
            return "no such object or type";
        }
        for (const auto& c : o->GetComponentList()) {
            // The cast gives null for a component of another type, so the loop moves on to the
            // next one.
            if (void* typed = info->asType(*c)) {
                // "enabled" is read from the Behaviour base and not from the type's field list.
                // The reference cast throws if the component is not a Behaviour.
                if (field == "enabled") {
                    return dynamic_cast<platform::Behaviour&>(*c).IsEnabled();
                }
                // The field must be one that the type registers, as the result of the lookup is
                // used directly.
                return info->FindField(field)->dump(typed);
            }
        }
        return "no such component";
    }
};

// Runs the scene check and returns its status on the first line, followed by the error text, so
// one comparison covers both. The normal output is captured and dropped.
std::string Check(const std::string& scene) {
    std::ostringstream out, err;
    const int status = app::CheckScene(scene, out, err);
    return std::to_string(status) + "\n" + err.str();
}

} // namespace

TEST(Prefab, OverridesSetFieldsByObjectPathAndType) {
    // An override is keyed by the object's path from the prefab's root, then component type, then
    // field. Both "" and "." mean the root. Fields that are not named keep the prefab's value:
    // overriding only flipX leaves sortingOrder at 2.
    struct Case {
        const char* overrides;
        const char* path;  // of the instance's object
        const char* type;
        const char* field;
        const char* expected;  // file form
    } cases[] = {
        {R"({})", "E", "Background", "speed", "1.0"},
        {R"({"": {"Background": {"speed": 3}}})", "E", "Background", "speed", "3.0"},
        {R"({".": {"Background": {"speed": 4, "enabled": false}}})", "E", "Background", "enabled", "false"},
        {R"({"Gun": {"Rotate": {"m_RotationSpeed": [1, 2, 3]}}})", "E/Gun", "Rotate", "m_RotationSpeed", "[1.0,2.0,3.0]"},
        {R"({"Gun/Barrel": {"SpriteRenderer": {"sortingOrder": 7, "flipX": true}}})", "E/Gun/Barrel", "SpriteRenderer",
         "sortingOrder", "7"},
        {R"({"Gun/Barrel": {"SpriteRenderer": {"flipX": true}}})", "E/Gun/Barrel", "SpriteRenderer", "sortingOrder", "2"},
        // A reference set by an override resolves like the prefab's own: inside the instance first.
        {R"({"": {"BulletPatternManager": {"target": "Gun"}}})", "E", "BulletPatternManager", "target", "\"E/Gun\""},
        {R"({"": {"BulletPatternManager": {"target": "Other"}}})", "E", "BulletPatternManager", "target", "\"Other\""},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        dir.Write("prefabs/enemy.json", kEnemy);
        // "Other" stands outside the instance. A target of "Gun" is found inside it and becomes
        // "E/Gun", while "Other" is not there, so the search goes on to the scene.
        const std::string scene = dir.Write("scene.json", std::string(R"({"objects": [{"name": "Other"},
            {"prefab": "prefabs/enemy.json", "name": "E", "overrides": )") + c.overrides + "}]}");
        Loaded l(scene);
        ASSERT_TRUE(l.scene) << c.overrides << ": " << l.diagnostics.front().ToString();
        // The comparison is on the dumped text, which is why a number such as 3 is expected as
        // "3.0" and a reference has quotes inside its string.
        EXPECT_EQ(l.Field(c.path, c.type, c.field).dump(), c.expected) << c.overrides;
    }
}

TEST(Prefab, UsesNestTakeTheirOwnPoseAndNameAndResolveNamesInsideTheirInstance) {
    testsupport::TempDir dir;
    dir.Write("prefabs/enemy.json", kEnemy);
    // The path of the enemy starts from the scene's folder, not from the folder of this prefab: it
    // is written "prefabs/enemy.json" although squad.json already lies in prefabs.
    dir.Write("prefabs/squad.json", R"({"name": "Squad", "children": [
        {"prefab": "prefabs/enemy.json", "name": "Left", "position": [-1, 0, 0]},
        {"prefab": "prefabs/enemy.json", "name": "Right", "position": [1, 0, 0], "active": false,
         "overrides": {"Gun/Barrel": {"SpriteRenderer": {"sortingOrder": 5}}}}]})");
    // Neither use gives a name, so the objects keep the names of their prefabs, "Squad" and
    // "Enemy".
    const std::string scene = dir.Write("scene.json", R"({"objects": [
        {"prefab": "prefabs/squad.json", "position": [0, 4, 0]},
        {"prefab": "prefabs/enemy.json"}]})");
    Loaded l(scene);
    ASSERT_TRUE(l.scene) << l.diagnostics.front().ToString();
    std::vector<std::string> paths;
    for (platform::SceneObject* o : l.scene->GetObjects()) {
        paths.push_back(o->GetPath());
    }
    // Each object comes before its children, and siblings follow the order of the file.
    EXPECT_EQ(paths, (std::vector<std::string>{"Squad", "Squad/Left", "Squad/Left/Gun", "Squad/Left/Gun/Barrel",
                                               "Squad/Right", "Squad/Right/Gun", "Squad/Right/Gun/Barrel", "Enemy",
                                               "Enemy/Gun", "Enemy/Gun/Barrel"}));
    // The squad's (0, 4, 0) plus the use's (1, 0, 0) gives (1, 4, 0). The enemy's own (9, 9, 0) is
    // replaced by the position of the use, not added to it.
    EXPECT_EQ(l.Find("Squad/Right")->GetTransform().GetPosition(), (platform::Vector3{1, 4, 0}));
    EXPECT_EQ(l.Find("Enemy")->GetTransform().GetPosition(), (platform::Vector3{9, 9, 0}));  // the prefab's own
    EXPECT_TRUE(l.Find("Squad/Left")->IsActiveSelf());
    EXPECT_FALSE(l.Find("Squad/Right")->IsActiveSelf());
    // The override belongs to the use called "Right"; its sibling from the same file keeps 2, so
    // instances must not share their data.
    EXPECT_EQ(l.Field("Squad/Right/Gun/Barrel", "SpriteRenderer", "sortingOrder"), 5);
    EXPECT_EQ(l.Field("Squad/Left/Gun/Barrel", "SpriteRenderer", "sortingOrder"), 2);
    // "Barrel" names three objects in the scene, one in each instance.
    EXPECT_EQ(l.Field("Squad/Left", "BulletPatternManager", "target"), "Squad/Left/Gun/Barrel");
    // An inactive instance resolves its names in the same way as an active one.
    EXPECT_EQ(l.Field("Squad/Right", "BulletPatternManager", "target"), "Squad/Right/Gun/Barrel");
    EXPECT_EQ(l.Field("Enemy", "BulletPatternManager", "target"), "Enemy/Gun/Barrel");
}

TEST(Prefab, CheckNamesThePrefabsPlaceAndTheUsesThatBroughtItIn) {
    testsupport::TempDir dir;
    dir.Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Background", "speed": "fast"}]})");
    // Brings bad.json in a second time, one level deeper, so that the same mistake is reported
    // with a chain of two uses.
    dir.Write("prefabs/holder.json", R"({"name": "Holder", "children": [{"prefab": "prefabs/bad.json"}]})");
    // This file and the next use each other. Loading must stop at the use that would open the
    // first one again.
    dir.Write("prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
    dir.Write("prefabs/b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a.json"}]})");
    dir.Write("prefabs/broken.json", R"({"name": "X",})");
    dir.Write("prefabs/enemy.json", kEnemy);
    // Each use holds a different mistake, and the last holds five. Empty override objects are
    // checked too: "Gun/Barel" and "Background" set no field and are still refused.
    const std::string scene = dir.Write("scene.json", R"({"objects": [
        {"prefab": "prefabs/bad.json"},
        {"prefab": "prefabs/holder.json"},
        {"prefab": "prefabs/missing.json"},
        {"prefab": "prefabs/a.json"},
        {"prefab": "../outside.json"},
        {"prefab": "prefabs/broken.json"},
        {"prefab": "prefabs/enemy.json", "speed": 3, "overrides": {"Gun/Barel": {}, "Gun": {"Rotate": {"speeed": 1},
            "Background": {}, "Sprite": {}}}}]})");
    const std::string s = dir / "scene.json";
    const std::string p = (dir.Path() / "prefabs").string();
    // A mistake inside a prefab is placed in the prefab's file, followed by its uses from the
    // nearest out to the scene. A missing or outside path is placed at the use, as there is no
    // file to point into. Column 14 is the brace after the trailing comma of broken.json. Within
    // the last use the order is that of sorted keys, so "Gun" comes before "Gun/Barel" although
    // the file has them the other way round. In a pointer the slash of a key is written as ~1,
    // hence "Gun~1Barel".
    EXPECT_EQ(Check(scene),
              "2\n" +
                  p + "/bad.json: /components/0/speed: expected a number, got a string (used at " + s + ": /objects/0)\n" +
                  p + "/bad.json: /components/0/speed: expected a number, got a string (used at " + p +
                  "/holder.json: /children/0, from " + s + ": /objects/1)\n" +
                  s + ": /objects/2/prefab: asset file \"prefabs/missing.json\" not found\n" +
                  p + "/b.json: /children/0/prefab: prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json "
                  "(used at " + p + "/a.json: /children/0, from " + s + ": /objects/3)\n" +
                  s + ": /objects/4/prefab: asset path \"../outside.json\" lies outside the scene's folder\n" +
                  p + "/broken.json: /: not valid JSON: parse error at line 1, column 14: syntax error while parsing "
                  "object key - unexpected '}'; expected string literal (used at " + s + ": /objects/5/prefab)\n" +
                  s + ": /objects/6/overrides/Gun/Background: the prefab's object \"Gun\" has no Background\n" +
                  s + ": /objects/6/overrides/Gun/Rotate/speeed: unknown field \"speeed\" of Rotate\n" +
                  s + ": /objects/6/overrides/Gun/Sprite: unknown component type \"Sprite\"\n" +
                  s + ": /objects/6/overrides/Gun~1Barel: the prefab has no object \"Gun/Barel\" (paths are from its "
                  "root; \"\" is the root); did you mean Gun/Barrel?\n" +
                  s + ": /objects/6/speed: unknown key of a prefab use (expected prefab, name, tag, active, "
                  "surviveSceneLoads, position, rotation, scale, overrides)\n11 problems found\n");
}

// A prefab file holds one object; nesting goes through uses inside it. A file whose root is itself a use is
// refused at its root's "prefab" key, once, whatever uses the file.
TEST(Prefab, AFileWhoseRootIsAPrefabUseIsRefusedAtItsPrefabKey) {
    testsupport::TempDir dir;
    // Valid in itself, so the only thing wrong in each case is the root of wrap.json.
    dir.Write("prefabs/inner.json", R"({"name": "Inner", "components": [{"type": "Background", "speed": 1}]})");
    dir.Write("prefabs/wrap.json", R"({"prefab": "prefabs/inner.json", "name": "Wrapped",
                                       "overrides": {"": {"Background": {"speed": 2}}}})");
    // The cases cover a use at the top of the scene, two uses among children, and a pool's prefab
    // field. The pool appears with a count of 0 and of 2, and both must give the same single
    // report, whether or not objects are wanted at the start.
    struct Case {
        const char* user;     ///< the root object that uses prefabs/wrap.json
        const char* pointer;  ///< of the use's "prefab" key
    } cases[] = {
        {R"({"prefab": "prefabs/wrap.json"})", "/objects/0/prefab"},
        {R"({"name": "P", "children": [{"prefab": "prefabs/wrap.json"}, {"prefab": "prefabs/wrap.json"}]})",
         "/objects/0/children/0/prefab"},
        {R"({"name": "P", "components": [{"type": "ObjectPool", "prefab": "prefabs/wrap.json", "initialCount": 0}]})",
         "/objects/0/components/0/prefab"},
        {R"({"name": "P", "components": [{"type": "ObjectPool", "prefab": "prefabs/wrap.json", "initialCount": 2}]})",
         "/objects/0/components/0/prefab"},
    };
    const std::string p = (dir.Path() / "prefabs").string();
    for (const Case& c : cases) {
        // The scene file is written again for each case, while the two prefab files stay the same.
        const std::string scene = dir.Write("scene.json", std::string(R"({"objects": [)") + c.user + "]}");
        std::string expected = "2\n" + p + "/wrap.json: /prefab: a prefab file holds one object, not a prefab use; "
                               "use \"prefabs/inner.json\" directly, or put its use among an object's \"children\" "
                               "(used at " + scene + ": " + c.pointer + ")\n";
        // The pointer is made a std::string first, because comparing two char pointers would
        // compare addresses. Only this case has a second use: it gets a short line that refers
        // back to the full report, which makes two problems.
        if (std::string(c.pointer) == "/objects/0/children/0/prefab") {
            expected += scene + ": /objects/0/children/1/prefab: prefab \"prefabs/wrap.json\" cannot be used "
                                "(reported above)\n2 problems found\n";
        } else {
            expected += "1 problem found\n";
        }
        EXPECT_EQ(Check(scene), expected) << c.user;
    }
}

// The transition check runs once, after every machine of the load is known: each unfireable transition is
// reported against the file it is written in, whichever file held the first machine.
TEST(Prefab, AnUnfireableTransitionIsReportedAgainstItsOwnFile) {
    testsupport::TempDir dir;
    // "NEVER" is the event and "A" the state it leads to. The target exists, so the only fault is
    // that no action or event list names the event.
    dir.Write("prefabs/ticker.json", R"({"name": "Ticker", "components": [{"type": "StateMachine",
        "states": [{"name": "A", "transitions": {"NEVER": "A"}}]}]})");
    // The prefab's machine comes first and the scene's own second, so a report tied to the file of
    // the first machine would place "GONE" wrongly.
    const std::string scene = dir.Write("scene.json", R"({"objects": [
        {"prefab": "prefabs/ticker.json"},
        {"name": "Main", "components": [{"type": "StateMachine",
            "states": [{"name": "S", "transitions": {"GONE": "S"}}]}]}]})");
    const std::string s = dir / "scene.json";
    const std::string p = (dir.Path() / "prefabs").string();
    // Only the first message ends with a "used at" part, since the second transition is written in
    // the scene file itself.
    EXPECT_EQ(Check(scene),
              "2\n" + p + "/ticker.json: /components/0/states/0/transitions/NEVER: nothing can fire the event \"NEVER\" "
                          "(no action names it, and no machine lists it in \"events\") (used at " + s + ": /objects/0)\n" +
                  s + ": /objects/1/components/0/states/0/transitions/GONE: nothing can fire the event \"GONE\" "
                      "(no action names it, and no machine lists it in \"events\")\n2 problems found\n");
}
