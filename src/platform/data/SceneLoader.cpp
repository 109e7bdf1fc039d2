/*
 * Builds a Scene from JSON and hands it out only if no error was recorded on the way. Load reads
 * the file and passes its text to LoadText, which guards LoadParsed against exceptions. LoadParsed
 * parses the text, creates an empty scene and lets the registered handlers, LoadSettings and
 * LoadObject work through the JSON. They share one LoadContext, which gathers diagnostics and
 * commit hooks, so one bad value doesn't keep the others from being checked. Engine settings from
 * the file wait in those hooks until the error check has passed. CoreSchema describes the same
 * keys and has to change together with the loaders.
 */
#include "platform/data/SceneLoader.h"

#include <filesystem>

#include "platform/data/ApplyFields.h"
#include "platform/data/DataFile.h"
#include "platform/data/Prefab.h"
#include "platform/runtime/Display.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Adds one component by its registered type name, then fills it from j. A wrong shape or an
// unknown type records an error and adds nothing; the caller goes on with the next array entry.
void LoadComponent(const json& j, SceneObject& object, LoadContext& ctx, const std::string& p) {
    if (!j.is_object()) {
        ctx.Error(p, "expected a component object, got " + DescribeJsonType(j));
        return;
    }
    if (!j.contains("type") || !j["type"].is_string()) {
        ctx.Error(p, "a component needs a \"type\" name");
        return;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = ctx.GetRegistry().Find(typeName);
    // A name can be registered and still be refused here, because the registry also holds types of
    // other kinds. The suggestion therefore draws on component names alone.
    if (!info || info->kind != TypeKind::Component) {
        ctx.Error(LoadContext::Child(p, "type"), "unknown component type \"" + typeName + "\"" +
                                                     DidYouMean(typeName, ctx.GetRegistry().Names(TypeKind::Component)));
        return;
    }
    void* typed = info->addComponent(object);
    // addComponent returns an untyped pointer, so the base pointer is taken from the end of the
    // object's list. This relies on the new component being the last one: nothing may add another
    // between these two lines.
    Component* component = object.GetComponentList().back().get();
    // The callback takes the key "enabled", a flag of Behaviour, so a component that doesn't
    // derive from it gets an error. It returns true even after reporting one, which marks the key
    // as handled; false leaves the key to ApplyFields.
    ApplyFields(j, *info, typed, ctx, p, [&](const std::string& key, const json& value, const std::string& kp) {
        if (key != "enabled") {
            return false;
        }
        auto* b = dynamic_cast<Behaviour*>(component);
        if (!b) {
            ctx.Error(kp, typeName + " has no enabled flag");
        } else if (!value.is_boolean()) {
            ctx.Error(kp, "expected true or false, got " + DescribeJsonType(value));
        } else {
            b->SetEnabled(value.get<bool>());
        }
        return true;
    });
}

} // namespace

// Values are read into a local and then set on the object. "active" is the exception: it goes into
// the caller's variable, because LoadObject must not apply it until components and children are in
// place.
bool SceneLoader::LoadObjectKey(const std::string& key, const json& value, SceneObject& o, bool& active,
                                LoadContext& ctx, const std::string& kp) {
    Transform& t = o.GetTransform();
    if (key == "name") {
        // Starts from the current name, so the object keeps it if Load leaves the variable
        // untouched.
        std::string name = o.GetName();
        FieldTraits<std::string>::Load(value, name, ctx, kp);
        o.SetName(name);
    } else if (key == "tag") {
        std::string tag;
        FieldTraits<std::string>::Load(value, tag, ctx, kp);
        o.SetTag(tag);
    } else if (key == "active") {
        FieldTraits<bool>::Load(value, active, ctx, kp);
    } else if (key == "surviveSceneLoads") {
        bool survive = false;
        FieldTraits<bool>::Load(value, survive, ctx, kp);
        o.SetSurvivesSceneLoads(survive);
    } else if (key == "position") {
        Vector3 v;
        FieldTraits<Vector3>::Load(value, v, ctx, kp);
        // "position" in a scene file is relative to the parent. SceneDump uses the same key for
        // the world position and writes this value as "localPosition", so the two formats can't be
        // swapped.
        t.SetLocalPosition(v);
    } else if (key == "rotation") {
        Vector3 v;
        FieldTraits<Vector3>::Load(value, v, ctx, kp);
        t.SetLocalRotation(Quaternion::Euler(v));
    } else if (key == "scale") {
        // The neutral scale is 1 on each axis, so v can't start from a default Vector3 as position
        // and rotation do.
        Vector3 v{1, 1, 1};
        FieldTraits<Vector3>::Load(value, v, ctx, kp);
        t.SetLocalScale(v);
    } else {
        return false;
    }
    return true;
}

// Creates the object first and fills it afterwards, so a mistake in one key doesn't hide mistakes
// in its components or children. Even a missing name only records an error, and the object is
// still created. Nesting that is too deep, or a value that isn't an object, gives null.
SceneObject* SceneLoader::LoadObject(const json& j, SceneObject* parent, Scene& scene, LoadContext& ctx,
                                     const std::string& p, int32_t depth, bool instanceRoot) {
    // Root entries of a scene arrive with depth 1 and each level of children adds 1. With a limit
    // of 1000, a chain of 1000 objects loads and number 1001 is refused, which bounds the
    // recursion.
    if (depth > SceneLoader::kMaxObjectDepth) {
        ctx.Error(p, "objects nested more than " + std::to_string(SceneLoader::kMaxObjectDepth) + " deep");
        return nullptr;
    }
    if (!j.is_object()) {
        ctx.Error(p, "expected an object, got " + DescribeJsonType(j));
        return nullptr;
    }
    // Branches off before the name check, because a prefab use may leave out "name".
    if (j.contains("prefab")) {
        return LoadPrefabUse(j, parent, ctx, p, depth);
    }
    std::string name;
    if (!j.contains("name") || !j["name"].is_string()) {
        ctx.Error(p, "an object needs a \"name\" string");
    } else {
        name = j["name"].get<std::string>();
    }
    SceneObject* o = scene.CreateObject(name, parent);
    if (instanceRoot) {
        // Hooks of an instance wait until it is placed: made inactive before any component is added.
        o->SetActive(false);
        ctx.SetSourceRoot(o);
    }
    bool active = true;
    // The object's own keys are applied before its components and children, wherever they stand in
    // the file. "name" was read above and the two arrays have their own loops below, so these
    // three are skipped here and not reported as unknown.
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "name" || key == "components" || key == "children") {
            continue;
        }
        if (!LoadObjectKey(key, value, *o, active, ctx, kp)) {
            ctx.Error(kp, UnknownKeyText("an object", key,
                                         {"name", "tag", "active", "surviveSceneLoads", "position", "rotation",
                                          "scale", "components", "children"},
                                         "prefab"));
        }
    }
    if (j.contains("components")) {
        const json& comps = j["components"];
        const std::string cp = LoadContext::Child(p, "components");
        if (!comps.is_array()) {
            ctx.Error(cp, "expected an array of components, got " + DescribeJsonType(comps));
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                LoadComponent(comps[i], *o, ctx, LoadContext::Child(cp, i));
            }
        }
    }
    if (j.contains("children")) {
        const json& children = j["children"];
        const std::string cp = LoadContext::Child(p, "children");
        if (!children.is_array()) {
            ctx.Error(cp, "expected an array of objects, got " + DescribeJsonType(children));
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                LoadObject(children[i], o, scene, ctx, LoadContext::Child(cp, i), depth + 1);
            }
        }
    }
    // An ordinary object gets its flag last, once its components and children exist. An instance
    // root has to stay inactive, so its value is only put aside. Writing it after the children
    // matters too: if a prefab used among them wrote the same slot, this root's value replaces it.
    if (instanceRoot) {
        ctx.Scratch<PrefabLibrary>().rootActive = active;
    } else {
        o->SetActive(active);
    }
    return o;
}

namespace {

// Display and time settings apply through commit hooks: a refused file changes neither.
void LoadSettings(const json& root, LoadContext& ctx) {
    Engine& engine = ctx.GetScene().GetEngine();
    if (root.contains("display")) {
        const json& d = root["display"];
        if (!d.is_object()) {
            ctx.Error("/display", "expected {\"width\": W, \"height\": H}");
        } else {
            // A key that is left out stays 0 and is passed on as such: {"width": 640} ends in
            // SetSize(640, 0).
            int32_t width = 0, height = 0;
            for (const auto& [key, value] : d.items()) {
                const std::string kp = LoadContext::Child("/display", key);
                int32_t* target = key == "width" ? &width : key == "height" ? &height : nullptr;
                if (!target) {
                    ctx.Error(kp, UnknownKeyText("display", key, {"width", "height"}));
                    continue;
                }
                FieldTraits<int32_t>::Load(value, *target, ctx, kp);
                // 0 and kMaxSize itself are both accepted. A value out of range doesn't end the
                // loop, so the other key is still checked.
                if (*target < 0) {
                    ctx.Error(kp, "must not be negative");
                } else if (*target > Display::kMaxSize) {
                    ctx.Error(kp, "must be at most " + std::to_string(Display::kMaxSize) + " pixels");
                }
            }
            // The hook runs from Commit, after this function has returned, so the sizes are
            // captured by value. It can be queued even after a failed check, because LoadParsed
            // returns before Commit when there are errors.
            ctx.OnCommit([&engine, width, height] { engine.GetDisplay().SetSize(width, height); });
        }
    }
    if (root.contains("time")) {
        const json& t = root["time"];
        if (!t.is_object()) {
            ctx.Error("/time", "expected an object");
            // This leaves the whole function, which costs nothing while "time" is the last
            // section. A section added below it would be skipped.
            return;
        }
        for (const auto& [key, value] : t.items()) {
            const std::string kp = LoadContext::Child("/time", key);
            if (key == "fixedStep") {
                float step = 0.02f;
                if (ReadFloat(value, step, ctx, kp)) {
                    // Written as a negation so that NaN is refused as well: step <= 0 would be
                    // false for it.
                    if (!(step > 0)) {
                        ctx.Error(kp, "must be greater than 0");
                    }
                    ctx.OnCommit([&engine, step] { engine.GetTime().SetFixedDeltaTime(step); });
                }
            } else if (key == "timeScale") {
                float scale = 1.0f;
                if (ReadFloat(value, scale, ctx, kp)) {
                    // Unlike the fixed step, a time scale of 0 is allowed.
                    if (scale < 0) {
                        ctx.Error(kp, "must not be negative");
                    }
                    ctx.OnCommit([&engine, scale] { engine.GetTime().SetTimeScale(scale); });
                }
            } else if (key == "targetFrameRate") {
                // Starts from -1, the schema's default, which leaves frames unpaced.
                int32_t rate = -1;
                FieldTraits<int32_t>::Load(value, rate, ctx, kp);
                ctx.OnCommit([&engine, rate] { engine.GetTime().SetTargetFrameRate(rate); });
            } else {
                ctx.Error(kp, UnknownKeyText("time", key, {"fixedStep", "timeScale", "targetFrameRate"}));
            }
        }
    }
}

} // namespace

SceneLoadResult SceneLoader::LoadText(Engine& engine, const Registry& registry, const std::string& text,
                                      const std::string& file, const std::string& folder) {
    try {
        return LoadParsed(engine, registry, text, file, folder);
    } catch (const std::exception& e) {
        // A value the loaders did not expect in that form (or the library's own limits): one more problem,
        // never an end to the process or to the session that asked for the scene.
        SceneLoadResult result;
        // Unwinding has already destroyed the half-built scene and the context with its queued
        // hooks. The result has no scene and holds just this diagnostic, not those gathered before
        // the throw.
        result.diagnostics.push_back(DataFile::FromException(file, e));
        return result;
    }
}

SceneLoadResult SceneLoader::LoadParsed(Engine& engine, const Registry& registry, const std::string& text,
                                        const std::string& file, const std::string& folder) {
    SceneLoadResult result;
    json root;
    result.diagnostics = DataFile::ParseJson(text, file, root);
    // Any diagnostic from parsing ends the load here, whatever its severity, so the code below can
    // rely on root.
    if (!result.diagnostics.empty()) {
        return result;
    }
    if (!root.is_object()) {
        result.diagnostics.push_back({file, "", "a scene file holds one JSON object"});
        return result;
    }
    // Set on the engine directly and not through a commit hook: the orders come from the registry,
    // not from the file, so they don't depend on whether the scene is accepted.
    for (const auto& type : registry.GetTypes()) {
        if (type->kind == TypeKind::Component) {
            engine.SetExecutionOrder(type->type, type->executionOrder);
        }
    }
    // The name is the file name without its last extension: levels/boss.json gives "boss". A
    // "name" key in the file is accepted below but not used.
    std::string sceneName = fs::path(file).stem().string();
    auto scene = std::make_unique<Scene>(engine, sceneName);
    scene->SetFolder(folder);
    LoadContext ctx(file, folder, *scene, registry);
    // A refused scene goes before the context: its machines may be bound to global variables that the
    // context holds back until the file is accepted.
    struct DropSceneFirst {
        // Locals are destroyed in reverse order, so this guard has to be declared after ctx to act
        // before it. That covers early returns and exceptions alike.
        std::unique_ptr<Scene>& scene;
        ~DropSceneFirst() { scene.reset(); }
    } dropSceneFirst{scene};
    const auto& moduleSettings = registry.GetSceneSettings();
    // "$schema" names the file's JSON Schema for editors (`shmup schema`).
    static const std::vector<std::string> fixedKeys = {"objects", "display", "time", "name", "$schema"};
    // Registered handlers run in this loop, before LoadSettings and before any object of the file
    // is created, even if their key comes after "objects". The fixed keys are passed over because
    // they are read further down or ignored.
    for (const auto& [key, value] : root.items()) {
        if (IsOneOf(key, fixedKeys)) {
            continue;
        }
        auto it = moduleSettings.find(key);
        if (it == moduleSettings.end()) {
            // The suggestion considers fixed and registered keys together. The static list is
            // copied so that adding the registered keys doesn't change it for later loads.
            std::vector<std::string> candidates = fixedKeys;
            for (const auto& [setting, handler] : moduleSettings) {
                candidates.push_back(setting);
            }
            ctx.Error(LoadContext::Child("", key),
                      "unknown top-level key \"" + key + "\"" + DidYouMean(key, candidates));
        } else {
            it->second(value, *scene, ctx, LoadContext::Child("", key));
        }
    }
    LoadSettings(root, ctx);
    if (root.contains("objects")) {
        const json& objects = root["objects"];
        if (!objects.is_array()) {
            ctx.Error("/objects", "expected an array of objects, got " + DescribeJsonType(objects));
        } else {
            for (size_t i = 0; i < objects.size(); ++i) {
                SceneLoader::LoadObject(objects[i], nullptr, *scene, ctx, LoadContext::Child("/objects", i), 1);
            }
        }
    }
    // Deferred work waits until the whole file has been read, so it can deal with objects that
    // appear later in the file. It has to run before the diagnostics are copied and the errors
    // checked, or problems it reports would be lost.
    ctx.RunDeferred();
    result.diagnostics = ctx.GetDiagnostics();
    // Filled before the error check, so a refused load also lists the asset files it read.
    for (const auto& f : ctx.GetAssetFiles()) {
        result.files.push_back(f.string());
    }
    if (ctx.HasErrors()) {
        return result;
    }
    // The point of no return: the hooks queued by LoadSettings now change the engine. Warnings
    // alone don't prevent it.
    ctx.Commit();
    // Moving the pointer leaves the Scene at its address, so references to it stay valid. It also
    // empties the local, so dropSceneFirst has nothing to destroy.
    result.scene = std::move(scene);
    return result;
}

// Kept by hand beside the loaders: a key added to LoadObjectKey, LoadObject or LoadSettings needs
// an entry here, or "additionalProperties": false makes an editor flag it. The "component"
// definition that objects refer to isn't among the returned $defs, so whoever assembles the full
// schema has to add it.
json SceneLoader::CoreSchema() {
    const json vector3 = FieldTraits<Vector3>::Schema();
    const json size = {{"type", "integer"}, {"minimum", 0}, {"maximum", 2147483647}};
    // In nlohmann::json, a braced list whose elements are all pairs starting with a string becomes
    // an object, and other lists become arrays. So {"required", {"name"}} yields "required":
    // ["name"], while {{"type", "string"}} yields an object.
    json object = {
        {"type", "object"},
        {"properties",
         {{"name", {{"type", "string"}, {"description", "The object's name; references use it, or its path."}}},
          {"tag", {{"type", "string"}, {"default", "Untagged"}}},
          {"active", {{"type", "boolean"}, {"default", true}, {"description", "The object's own active flag."}}},
          {"surviveSceneLoads",
           {{"type", "boolean"}, {"default", false}, {"description", "Kept, with its children, when another scene is loaded."}}},
          {"position", vector3},
          {"rotation", {{"description", "Euler angles in degrees (z, then x, then y)."}, {"allOf", {vector3}}}},
          {"scale", vector3},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/entry"}}}}}}},
        {"required", {"name"}},
        {"additionalProperties", false}};
    // A use of a prefab file (docs/prefabs-and-spawning.md): the root's own keys, and overrides by object path
    // and component type.
    json prefabUse = {
        {"type", "object"},
        {"properties",
         {{"prefab", {{"type", "string"}, {"description", "The prefab file, relative to the scene's folder."}}},
          {"name", object["properties"]["name"]},
          {"tag", {{"type", "string"}}},
          {"active", {{"type", "boolean"}}},
          {"surviveSceneLoads", {{"type", "boolean"}}},
          {"position", vector3},
          {"rotation", object["properties"]["rotation"]},
          {"scale", vector3},
          {"overrides",
           {{"description", "{\"Object/Path\": {\"TypeName\": {\"field\": value}}}; \"\" is the prefab's root."},
            {"type", "object"},
            {"additionalProperties",
             {{"type", "object"}, {"additionalProperties", {{"type", "object"}}}}}}}}},
        {"required", {"prefab"}},
        {"additionalProperties", false}};
    // An entry of "objects" or "children": a prefab use when it names a prefab, else an object.
    json entry = {{"if", {{"type", "object"}, {"properties", {{"prefab", true}}}, {"required", {"prefab"}}}},
                  {"then", {{"$ref", "#/$defs/prefabUse"}}},
                  {"else", {{"$ref", "#/$defs/object"}}}};
    // These are the same five keys as fixedKeys in LoadParsed, and the two lists have to stay in
    // step. Keys with registered handlers aren't covered here.
    json properties = {
        {"$schema", {{"type", "string"}, {"description", "The JSON Schema of this file, for editors; ignored."}}},
        {"name", {{"type", "string"}, {"description", "Ignored; the scene's name is its file name."}}},
        {"display",
         {{"description", "Screen size in pixels."},
          {"type", "object"},
          {"properties", {{"width", size}, {"height", size}}},
          {"additionalProperties", false}}},
        {"time",
         {{"type", "object"},
          {"properties",
           {{"fixedStep", {{"type", "number"}, {"exclusiveMinimum", 0}, {"default", 0.02}, {"description", "Seconds."}}},
            {"timeScale", {{"type", "number"}, {"minimum", 0}, {"default", 1}}},
            {"targetFrameRate", {{"allOf", {FieldTraits<int32_t>::Schema()}}, {"default", -1},
                                 {"description", "Frames per second; -1 leaves frames unpaced."}}}}},
          {"additionalProperties", false}}},
        {"objects", {{"description", "The scene's root objects."}, {"type", "array"}, {"items", {{"$ref", "#/$defs/entry"}}}}}};
    // The moves have to wait until here, because prefabUse copies the name and rotation schemas
    // out of object.
    return {{"properties", std::move(properties)},
            {"$defs", {{"object", std::move(object)}, {"prefabUse", std::move(prefabUse)}, {"entry", std::move(entry)}}}};
}

SceneLoadResult SceneLoader::Load(Engine& engine, const Registry& registry, const std::string& path) {
    std::string text;
    if (std::string e = DataFile::Read(path, text, "the scene file"); !e.empty()) {
        SceneLoadResult r;
        r.diagnostics.push_back({path, "", e});
        return r;
    }
    // A bare file name has no parent path, so "." stands in: levels/boss.json gives "levels",
    // boss.json gives ".".
    const std::string folder = fs::path(path).parent_path().string();
    SceneLoadResult r = LoadText(engine, registry, text, path, folder.empty() ? "." : folder);
    // The scene file goes first, ahead of its assets, and is listed even if its content was
    // refused. A file that couldn't be read returned above with an empty list.
    r.files.insert(r.files.begin(), path);
    return r;
}

// The stored lambda keeps a reference to the registry, so the registry must live as long as the
// engine can call the factory. The callback is moved into the lambda and needs no such care.
void SceneLoader::InstallSceneFactory(Engine& engine, const Registry& registry,
                                      std::function<void(const std::string&, const SceneLoadResult&)> loaded) {
    engine.SetSceneFactory(
        [&registry, loaded = std::move(loaded)](Engine& e, const std::string& path) -> std::unique_ptr<Scene> {
            SceneLoadResult r = Load(e, registry, path);
            LogDiagnostics(e.GetLog(), r.diagnostics);
            if (loaded) {
                loaded(path, r);
            }
            // After a failed load this returns null to the engine. The std::move is required,
            // because a member of a local variable isn't moved implicitly on return.
            return std::move(r.scene);
        });
}

// Keeps the order of the list; IsError alone decides between the two log levels.
void SceneLoader::LogDiagnostics(Log& log, const std::vector<Diagnostic>& diagnostics) {
    for (const auto& d : diagnostics) {
        if (d.IsError()) {
            log.Error(d.Text());
        } else {
            log.Warning(d.Text());
        }
    }
}

} // namespace platform
