/*
 * Turns the state of a live engine into one JSON tree by reading getters in a single pass. Dump
 * collects scene, clock, display and log values and calls DumpObject for each object the scene
 * lists. DumpObject writes the object's own values and then its components, using the registry's
 * type info to reach their fields.
 */
#include "platform/data/SceneDump.h"

#include "platform/data/Registry.h"
#include "platform/runtime/Engine.h"

namespace platform {

nlohmann::json SceneDump::DumpObject(const SceneObject& o, const Registry& registry) {
    json j;
    const Transform& t = o.GetTransform();
    j["path"] = o.GetPath();
    j["name"] = o.GetName();
    j["tag"] = o.GetTag();
    j["active"] = o.IsActiveSelf();
    j["activeInHierarchy"] = o.IsActiveInHierarchy();
    j["position"] = FieldTraits<Vector3>::Dump(t.GetPosition());
    j["localPosition"] = FieldTraits<Vector3>::Dump(t.GetLocalPosition());
    j["rotation"] = FieldTraits<Vector3>::Dump(t.GetEulerAngles());
    j["localRotation"] = FieldTraits<Vector3>::Dump(t.GetLocalEulerAngles());
    j["localScale"] = FieldTraits<Vector3>::Dump(t.GetLocalScale());
    json components = json::array();
    for (const auto& c : o.GetComponentList()) {
        if (c->IsDestroyed()) {
            continue;
        }
        json cj;
        const Component& component = *c;
        // typeid on a reference to a polymorphic object gives its runtime type, so this looks up
        // the derived class and not Component.
        const TypeInfo* info = registry.FindByType(typeid(component));
        cj["type"] = info ? info->name : "(unregistered)";
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) {
            cj["enabled"] = b->IsEnabled();
        }
        // A component without type info still gets an entry, with its "type" text and, for a
        // Behaviour, its enabled flag, but no fields.
        if (info) {
            void* typed = info->asType(*c);
            for (const auto& f : info->fields) {
                cj[f.name] = f.dump(typed);
            }
            // Runs after the field loop, when cj already holds the type, the enabled flag and the
            // registered fields.
            if (info->customDump) {
                info->customDump(typed, cj);
            }
        }
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    return j;
}

nlohmann::json SceneDump::Dump(Engine& engine, const Registry& registry) {
    json j;
    j["scene"] = engine.GetScene().GetName();
    j["frame"] = engine.GetTime().GetFrameCount();
    j["time"] = JsonFloat(engine.GetTime().GetTime());
    j["display"] = {{"width", engine.GetDisplay().GetWidth()}, {"height", engine.GetDisplay().GetHeight()}};
    json objects = json::array();
    for (const SceneObject* o : engine.GetScene().GetObjects()) {
        objects.push_back(DumpObject(*o, registry));
    }
    j["objects"] = std::move(objects);
    json log = json::array();
    for (const auto& line : engine.GetLog().GetLines()) {
        log.push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
    }
    j["log"] = std::move(log);
    j["logLinesDropped"] = engine.GetLog().GetDroppedCount();
    return j;
}

} // namespace platform
