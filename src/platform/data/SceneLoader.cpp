#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/math/NearestName.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct PendingSettings {
    bool hasDisplay = false;
    int32_t width = 0, height = 0;
    bool hasFixedStep = false;
    float fixedStep = 0.02f;
    bool hasTimeScale = false;
    float timeScale = 1.0f;
    bool hasTargetFrameRate = false;
    int32_t targetFrameRate = -1;
};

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
    if (!info || info->kind != TypeKind::Component) {
        ctx.Error(LoadContext::Child(p, "type"), "unknown component type \"" + typeName + "\"" +
                                                     DidYouMean(typeName, ctx.GetRegistry().Names(TypeKind::Component)));
        return;
    }
    void* typed = info->addComponent(object);
    Component* component = object.GetComponentList().back().get();
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "type") {
            continue;
        }
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!b) {
                ctx.Error(kp, typeName + " has no enabled flag");
            } else if (!value.is_boolean()) {
                ctx.Error(kp, "expected true or false, got " + DescribeJsonType(value));
            } else {
                b->SetEnabled(value.get<bool>());
            }
            continue;
        }
        if (std::find(info->customKeys.begin(), info->customKeys.end(), key) != info->customKeys.end()) {
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (!field) {
            ctx.Error(kp, "unknown field \"" + key + "\" of " + typeName + DidYouMean(key, info->SettableNames()));
        } else if (!field->load) {
            ctx.Error(kp, "\"" + key + "\" of " + typeName + " is internal state and cannot be set");
        } else {
            field->load(value, typed, ctx, kp);
        }
    }
    for (const auto& field : info->fields) {
        if (field.required && !j.contains(field.name)) {
            ctx.Error(p, typeName + " needs \"" + field.name + "\"");
        }
    }
    if (info->customLoad) {
        info->customLoad(j, typed, ctx, p);
    }
}

void LoadObject(const json& j, SceneObject* parent, Scene& scene, LoadContext& ctx, const std::string& p) {
    if (!j.is_object()) {
        ctx.Error(p, "expected an object, got " + DescribeJsonType(j));
        return;
    }
    std::string name;
    if (!j.contains("name") || !j["name"].is_string()) {
        ctx.Error(p, "an object needs a \"name\" string");
    } else {
        name = j["name"].get<std::string>();
    }
    SceneObject* o = scene.CreateObject(name, parent);
    Transform& t = o->GetTransform();
    bool active = true;
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "name" || key == "components" || key == "children") {
            continue;
        } else if (key == "tag") {
            std::string tag;
            FieldTraits<std::string>::Load(value, tag, ctx, kp);
            o->SetTag(tag);
        } else if (key == "active") {
            FieldTraits<bool>::Load(value, active, ctx, kp);
        } else if (key == "surviveSceneLoads") {
            bool survive = false;
            FieldTraits<bool>::Load(value, survive, ctx, kp);
            o->SetSurvivesSceneLoads(survive);
        } else if (key == "position") {
            Vector3 v;
            FieldTraits<Vector3>::Load(value, v, ctx, kp);
            t.SetLocalPosition(v);
        } else if (key == "rotation") {
            Vector3 v;
            FieldTraits<Vector3>::Load(value, v, ctx, kp);
            t.SetLocalRotation(Quaternion::Euler(v));
        } else if (key == "scale") {
            Vector3 v{1, 1, 1};
            FieldTraits<Vector3>::Load(value, v, ctx, kp);
            t.SetLocalScale(v);
        } else {
            ctx.Error(kp, "unknown key of an object (expected name, tag, active, surviveSceneLoads, position, "
                          "rotation, scale, components, children)");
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
                LoadObject(children[i], o, scene, ctx, LoadContext::Child(cp, i));
            }
        }
    }
    o->SetActive(active);
}

void LoadSettings(const json& root, LoadContext& ctx, PendingSettings& s) {
    if (root.contains("display")) {
        const json& d = root["display"];
        if (!d.is_object()) {
            ctx.Error("/display", "expected {\"width\": W, \"height\": H}");
        } else {
            for (const auto& [key, value] : d.items()) {
                const std::string kp = LoadContext::Child("/display", key);
                int32_t* target = key == "width" ? &s.width : key == "height" ? &s.height : nullptr;
                if (!target) {
                    ctx.Error(kp, "unknown key of display (expected width, height)");
                    continue;
                }
                FieldTraits<int32_t>::Load(value, *target, ctx, kp);
                if (*target < 0) {
                    ctx.Error(kp, "must not be negative");
                }
            }
            s.hasDisplay = true;
        }
    }
    if (root.contains("time")) {
        const json& t = root["time"];
        if (!t.is_object()) {
            ctx.Error("/time", "expected an object");
            return;
        }
        for (const auto& [key, value] : t.items()) {
            const std::string kp = LoadContext::Child("/time", key);
            if (key == "fixedStep") {
                s.hasFixedStep = ReadFloat(value, s.fixedStep, ctx, kp);
                if (s.hasFixedStep && !(s.fixedStep > 0)) {
                    ctx.Error(kp, "must be greater than 0");
                }
            } else if (key == "timeScale") {
                s.hasTimeScale = ReadFloat(value, s.timeScale, ctx, kp);
                if (s.hasTimeScale && s.timeScale < 0) {
                    ctx.Error(kp, "must not be negative");
                }
            } else if (key == "targetFrameRate") {
                FieldTraits<int32_t>::Load(value, s.targetFrameRate, ctx, kp);
                s.hasTargetFrameRate = true;
            } else {
                ctx.Error(kp, "unknown key of time (expected fixedStep, timeScale, targetFrameRate)");
            }
        }
    }
}

} // namespace

SceneLoadResult SceneLoader::LoadText(Engine& engine, const Registry& registry, const std::string& text,
                                      const std::string& file, const std::string& folder) {
    SceneLoadResult result;
    json root;
    try {
        root = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        const size_t cut = what.find("parse error");
        result.diagnostics.push_back({file, "", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut))});
        return result;
    }
    if (!root.is_object()) {
        result.diagnostics.push_back({file, "", "a scene file holds one JSON object"});
        return result;
    }
    std::string sceneName = fs::path(file).stem().string();
    auto scene = std::make_unique<Scene>(engine, sceneName);
    scene->SetFolder(folder);
    LoadContext ctx(file, folder, *scene, registry);
    PendingSettings settings;
    const auto& moduleSettings = registry.GetSceneSettings();
    for (const auto& [key, value] : root.items()) {
        // "$schema" names the file's JSON Schema for editors (`shmup schema`).
        if (key == "objects" || key == "display" || key == "time" || key == "name" || key == "$schema") {
            continue;
        }
        auto it = moduleSettings.find(key);
        if (it == moduleSettings.end()) {
            ctx.Error(LoadContext::Child("", key), "unknown top-level key \"" + key + "\"");
        } else {
            it->second(value, *scene, ctx, LoadContext::Child("", key));
        }
    }
    LoadSettings(root, ctx, settings);
    if (root.contains("objects")) {
        const json& objects = root["objects"];
        if (!objects.is_array()) {
            ctx.Error("/objects", "expected an array of objects, got " + DescribeJsonType(objects));
        } else {
            for (size_t i = 0; i < objects.size(); ++i) {
                LoadObject(objects[i], nullptr, *scene, ctx, LoadContext::Child("/objects", i));
            }
        }
    }
    ctx.RunDeferred();
    result.diagnostics = ctx.GetDiagnostics();
    if (ctx.HasErrors()) {
        return result;
    }
    if (settings.hasDisplay) {
        engine.GetDisplay().SetSize(settings.width, settings.height);
    }
    if (settings.hasFixedStep) {
        engine.GetTime().SetFixedDeltaTime(settings.fixedStep);
    }
    if (settings.hasTimeScale) {
        engine.GetTime().SetTimeScale(settings.timeScale);
    }
    if (settings.hasTargetFrameRate) {
        engine.GetTime().SetTargetFrameRate(settings.targetFrameRate);
    }
    result.scene = std::move(scene);
    return result;
}

json SceneLoader::CoreSchema() {
    const json vector3 = FieldTraits<Vector3>::Schema();
    const json size = {{"type", "integer"}, {"minimum", 0}, {"maximum", 2147483647}};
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
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
        {"required", {"name"}},
        {"additionalProperties", false}};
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
        {"objects", {{"description", "The scene's root objects."}, {"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}};
    return {{"properties", std::move(properties)}, {"$defs", {{"object", std::move(object)}}}};
}

SceneLoadResult SceneLoader::Load(Engine& engine, const Registry& registry, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SceneLoadResult r;
        r.diagnostics.push_back({path, "", "cannot open the scene file"});
        return r;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string folder = fs::path(path).parent_path().string();
    return LoadText(engine, registry, buffer.str(), path, folder.empty() ? "." : folder);
}

void SceneLoader::InstallSceneFactory(Engine& engine, const Registry& registry) {
    engine.SetSceneFactory([&registry](Engine& e, const std::string& path) -> std::unique_ptr<Scene> {
        SceneLoadResult r = Load(e, registry, path);
        for (const auto& d : r.diagnostics) {
            if (d.severity == Severity::Warning) {
                e.GetLog().Warning(d.ToString());
            } else {
                e.GetLog().Error(d.ToString());
            }
        }
        return std::move(r.scene);
    });
}

} // namespace platform
