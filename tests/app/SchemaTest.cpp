// `shmup schema`: the schema covers every type and field, and a real validator (Ajv, draft 2020-12, run by
// Node) accepts every scene and prefab we ship and the docs show, and refuses broken files where the loader
// would.
#include "app/Schema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/DocScenes.h"
#include "../support/TempDir.h"
#include "app/AllTypes.h"
#include "app/CommandLine.h"
#include "app/Runner.h"

using nlohmann::json;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the command line inside the test process, so the schema under test is exactly what the
// command writes to its output stream. A nonzero exit or text on the error stream fails the
// calling test without stopping it. The parse then throws if the output is not one whole JSON
// document.
json PrintedSchema() {
    const char* argv[] = {"shmup", "schema"};
    std::ostringstream out, err;
    EXPECT_EQ(app::RunCommandLine(2, argv, out, err, false), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return json::parse(out.str());
}

// Walks the document depth first and hands f the text of each string found under a "$ref" key. A
// "$ref" whose value is not a string, such as a property that happens to have that name, is walked
// like any other value. Numbers, strings and other scalars end the recursion.
void ForEachRef(const json& j, const std::function<void(const std::string&)>& f) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "$ref" && value.is_string()) {
                f(value.get<std::string>());
            } else {
                ForEachRef(value, f);
            }
        }
    } else if (j.is_array()) {
        for (const auto& v : j) {
            ForEachRef(v, f);
        }
    }
}

// Runs the validator over `files`; returns its lines by file, or nullopt (with the reason) when Node or Ajv
// is not there.
std::optional<std::map<std::string, std::string>> Validate(const std::string& schema,
                                                           const std::vector<std::string>& files,
                                                           std::string& whyNot) {
    const fs::path tool = fs::path(SHMUP_SOURCE_DIR) / "tests/schema";
    if (std::system("node --version >/dev/null 2>&1") != 0) {
        whyNot = "node is not installed (scripts/install-deps.sh test installs it)";
        return std::nullopt;
    }
    // Looks for the installed package before starting the script, so that a missing install leads
    // to a skip with a reason. Otherwise node would fail on its own and the files would merely
    // seem to have no result.
    if (!fs::exists(tool / "node_modules/ajv/package.json")) {
        whyNot = "the validator is not installed: run `npm ci` in tests/schema (scripts/test.sh does)";
        return std::nullopt;
    }
    // The single quotes keep a path with spaces in one shell argument. Paths must not hold a
    // single quote themselves.
    std::string command = "node '" + (tool / "validate.mjs").string() + "' '" + schema + "'";
    for (const auto& f : files) {
        command += " '" + f + "'";
    }
    // Standard error is merged into the pipe, so a crash message from node ends up in the output
    // that the exit check below prints.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        whyNot = "cannot start node";
        return std::nullopt;
    }
    std::map<std::string, std::string> byFile;
    char buffer[4096];
    std::string output;
    // One fgets call returns at most 4095 characters, so a long message can arrive in pieces.
    // Joining them first and splitting into lines afterwards keeps such a line whole.
    while (fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pclose(pipe);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The text before the first ": " is the key: "/tmp/a.json: /objects/0: message" is filed
        // under "/tmp/a.json". Several lines about one file are joined in their order, and a line
        // without the separator goes under the empty key.
        const size_t colon = line.find(": ");
        byFile[colon == std::string::npos ? "" : line.substr(0, colon)] += line + "\n";
    }
    // Other exit codes are left alone here, because broken files are part of the input and the
    // caller judges them by their lines.
    EXPECT_NE(WEXITSTATUS(status), 2) << output;  // the schema itself compiles in strict mode
    return byFile;
}

// A scene with one fault. The name becomes both the file name and the trace label, so it must be
// unique: two rows with the same name would share one path and one map entry.
struct Broken {
    const char* name;
    const char* scene;
    const char* pointer;  ///< where the validator must see the problem
};

// A wrong value is expected at the value itself, an unknown key at the object that holds it: "big"
// is reported at .../orthographicSize, but orthoSize at /objects/0/components/0. The root is
// written "/", not as an empty pointer.
const Broken kBroken[] = {
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "SpriteRender"}]}]})",
     "/objects/0/components/0/type"},
    {"FieldOfTheWrongType",
     R"({"objects": [{"name": "A", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
     "/objects/0/components/0/orthographicSize"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "orthoSize": 3}]}]})",
     "/objects/0/components/0"},
    {"UnknownEnumerationValue",
     R"({"objects": [{"name": "A", "components": [{"type": "PixelPerfectCamera", "fitType": "Retr"}]}]})",
     "/objects/0/components/0/fitType"},
    {"UnknownAction",
     R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
         "states": [{"name": "S", "actions": [{"type": "NoSuchAction"}]}]}]}]})",
     "/objects/0/components/0/states/0/actions/0/type"},
    {"ParameterBoundWrongly",
     R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
         "states": [{"name": "S", "actions": [{"type": "TweenMoveUpdate2", "time": {"variable": "t"}}]}]}]}]})",
     "/objects/0/components/0/states/0/actions/0/time"},
    {"VariableValueOfAnotherKind",
     R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
         "variables": {"n": {"type": "int", "value": 1.5}}}]}]})",
     "/objects/0/components/0/variables/n/value"},
    {"UnknownTopLevelKey", R"({"displays": {"width": 320}, "objects": []})", "/"},
    {"PrefabUseWithAnObjectKey",
     R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/a.json", "components": []}]}]})",
     "/objects/0/children/0"},
    {"OverrideThatIsNotAnObject",
     R"({"objects": [{"prefab": "prefabs/a.json", "overrides": {"Gun": {"Rotate": 90}}}]})",
     "/objects/0/overrides/Gun/Rotate"},
};

} // namespace

TEST(Schema, EveryTypeAndSettableFieldIsDescribedAndEveryReferenceResolves) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    const json schema = PrintedSchema();
    // The registry here is filled independently of the command, so equality shows that the command
    // prints the schema of the full set of types and changes nothing on the way.
    EXPECT_EQ(schema, app::SceneSchema(registry));
    EXPECT_EQ(schema.at("$schema"), "https://json-schema.org/draft/2020-12/schema");
    const json& defs = schema.at("$defs");
    for (const auto& t : registry.GetTypes()) {
        // The prefix puts components and actions in separate name ranges, so one of each may share
        // a name.
        const std::string def = (t->kind == platform::TypeKind::Component ? "component." : "action.") + t->name;
        // This has to stop the test: defs is const, and indexing a const json object with a
        // missing key is undefined behaviour.
        ASSERT_TRUE(defs.contains(def)) << def;
        for (const auto& f : t->fields) {
            // A field kind without FieldTraits<M>::Schema() would accept anything in editors.
            EXPECT_TRUE(f.schema.is_object() && !f.schema.empty()) << t->name << "." << f.name << ": " << f.typeName;
            // Checks both directions at once: a settable field must be listed, and a state field
            // must not be, since a scene file cannot set it.
            EXPECT_EQ(defs[def]["properties"].contains(f.name), !f.state) << t->name << "." << f.name;
        }
    }
    for (const auto& [key, handler] : registry.GetSceneSettings()) {
        EXPECT_TRUE(schema["properties"].contains(key)) << key;
    }
    // Samples that help texts and defaults reach the schema. The enumeration default appears by
    // name, not by number.
    EXPECT_EQ(defs["component.Camera"]["properties"]["fieldOfView"]["description"],
              "Vertical field of view in degrees. (degrees)");
    EXPECT_EQ(defs["component.PixelPerfectCamera"]["properties"]["fitType"]["default"], "Retro");
    // The prefix is 8 characters long, so substr(8) turns "#/$defs/component.Camera" into
    // "component.Camera". A failed ASSERT leaves only the lambda, and the walk goes on to the next
    // reference.
    ForEachRef(schema, [&defs](const std::string& ref) {
        ASSERT_EQ(ref.rfind("#/$defs/", 0), 0u) << ref;
        EXPECT_TRUE(defs.contains(ref.substr(8))) << ref;
    });
}

TEST(Schema, TheLoaderAcceptsAndIgnoresASchemaKey) {
    TempDir dir;
    // The test writes no file at the path the key names, so the check must pass without reading
    // it. The empty error stream below also rules out a mere warning.
    const std::string scene = dir.Write("scene.json", R"({"$schema": "../shmup.schema.json", "objects": []})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

// Validates in two runs, scenes first and then prefabs, because the two are held to different root
// schemas. Each run passes its files to one node process, with good and broken files mixed, and
// the results are sorted out by path afterwards.
TEST(Schema, ARealValidatorAcceptsOurScenesAndRefusesBrokenOnes) {
    TempDir dir;
    const std::string schema = dir.Write("scene.schema.json", PrintedSchema().dump(2));
    // Scene files may carry comments; the validator reads plain JSON.
    std::vector<std::string> good;
    for (const char* folder : {"demo", "level1"}) {
        // The iterator does not descend into subfolders, so the files in scenes/demo/prefabs are
        // left for the second run.
        for (const auto& entry : fs::directory_iterator(fs::path(SHMUP_SOURCE_DIR) / "scenes" / folder)) {
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path());
                // The last parse argument makes the parser skip comments, and dumping the result
                // writes a plain copy. The copy keeps its folder and file name, so a failure still
                // points to the source.
                good.push_back(dir.Write("scenes/" + std::string(folder) + "/" + entry.path().filename().string(),
                                         json::parse(in, nullptr, true, true).dump(1)));
            }
        }
    }
    // Without a minimum count, an empty or moved folder would let the test pass with nothing
    // checked.
    ASSERT_GE(good.size(), 6u);
    for (const auto& e : testsupport::DocScenes(fs::path(SHMUP_SOURCE_DIR) / "docs")) {
        // Page and line make the file name unique and lead from a failure back to the example in
        // the docs.
        good.push_back(dir.Write("docs/" + e.page + "-" + std::to_string(e.line) + ".json",
                                 json::parse(e.text, nullptr, true, true).dump(1)));
    }
    std::vector<std::string> files = good;
    std::map<std::string, const Broken*> broken;
    for (const Broken& b : kBroken) {
        const std::string file = dir.Write(std::string("broken/") + b.name + ".json", b.scene);
        files.push_back(file);
        // The key is the same path that is passed to the validator, which starts its lines with
        // it.
        broken[file] = &b;
    }
    std::string whyNot;
    const auto lines = Validate(schema, files, whyNot);
    if (!lines) {
        GTEST_SKIP() << "schema validation skipped: " << whyNot;
    }
    for (const auto& file : good) {
        // An exact match, so an "ok" line with further messages also fails. A file without a
        // result compares as empty text and is reported, where at() alone would throw.
        EXPECT_EQ(lines->count(file) ? lines->at(file) : "", file + ": ok\n");
    }
    // A prefab file holds one object tree: it is held to the schema's object definition.
    json prefabSchema = PrintedSchema();
    // In draft 2020-12 a "$ref" applies together with the keywords beside it, so the scene's own
    // root rules must go or they would be applied to prefabs too. "$defs" stays, because the new
    // reference points into it.
    for (const char* key : {"properties", "additionalProperties", "type"}) {
        prefabSchema.erase(key);
    }
    prefabSchema["$ref"] = "#/$defs/object";
    std::vector<std::string> prefabs;
    // There is no filter on the extension here, so each entry in this folder must be a JSON file.
    for (const auto& entry : fs::directory_iterator(fs::path(SHMUP_SOURCE_DIR) / "scenes/demo/prefabs")) {
        std::ifstream in(entry.path());
        prefabs.push_back(dir.Write("prefabs/" + entry.path().filename().string(),
                                    json::parse(in, nullptr, true, true).dump(1)));
    }
    ASSERT_GE(prefabs.size(), 3u);
    // Valid JSON with a list at the root proves that the replaced root rule is really applied and
    // does not accept just anything.
    const std::string notAnObject = dir.Write("prefabs/broken/list.json", R"([{"name": "A"}])");
    prefabs.push_back(notAnObject);
    const auto prefabLines = Validate(dir.Write("prefab.schema.json", prefabSchema.dump(2)), prefabs, whyNot);
    // The first run has already shown that node and the validator are there, so a missing result
    // is now a failure and not a reason to skip.
    ASSERT_TRUE(prefabLines) << whyNot;
    for (const auto& file : prefabs) {
        if (file != notAnObject) {
            EXPECT_EQ(prefabLines->count(file) ? prefabLines->at(file) : "", file + ": ok\n");
        }
    }
    ASSERT_TRUE(prefabLines->count(notAnObject));
    EXPECT_NE(prefabLines->at(notAnObject).find(notAnObject + ": /: must be object"), std::string::npos)
        << prefabLines->at(notAnObject);
    for (const auto& [file, b] : broken) {
        SCOPED_TRACE(b->name);
        ASSERT_TRUE(lines->count(file));
        const std::string& text = lines->at(file);
        EXPECT_EQ(text.find(file + ": ok"), std::string::npos) << text;
        // The ": " after the pointer keeps a short pointer from matching a longer one:
        // "/objects/0" must not be satisfied by "/objects/0/components". Further messages about
        // the same file are allowed.
        EXPECT_NE(text.find(file + ": " + b->pointer + ": "), std::string::npos) << text;
    }
}
