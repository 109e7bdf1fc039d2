/*
 * Builds a JSON Schema for scene files out of the type registry. SceneSchema starts from the scene
 * loader's core schema, then adds the registry's shared definitions, one definition per registered
 * type, and the scene settings. The "component" and "action" definitions come last, because they
 * dispatch on "type" to the per-type definitions by `$ref`. One TypeDefaults serves the whole pass
 * and supplies the default values.
 */
#include "app/Schema.h"

#include <ostream>

#include "app/AllTypes.h"
#include "app/TypeDefaults.h"
#include "platform/data/SceneLoader.h"

namespace app {

namespace {

using platform::json;
using platform::TypeInfo;
using platform::TypeKind;

// Used both as the key in `$defs` and as the `$ref` target, so the two must agree. The prefix
// keeps a component and an action of the same name apart.
std::string DefinitionName(const TypeInfo& t) {
    return std::string(t.kind == TypeKind::Component ? "component." : "action.") + t.name;
}

// Zero, false and an empty string count as set; only null and `[]` do not.
bool IsUnsetValue(const json& v) { return v.is_null() || (v.is_array() && v.empty()); }

// The kind's schema with the field's help, unit, label and default as annotations.
json FieldSchema(const platform::FieldInfo& f, const json& defaultValue) {
    // A copy, so the annotations stay off the registered schema. A schema that is not an object
    // becomes `{}`, which can take keys.
    json s = f.schema.is_object() ? f.schema : json::object();
    std::string description = f.help;
    if (!f.unit.empty()) {
        // Help "Speed" with unit "m" gives "Speed (m)"; without help it is just "(m)".
        description += (description.empty() ? "" : " ") + std::string("(") + f.unit + ")";
    }
    if (!description.empty()) {
        s["description"] = description;
    }
    if (!f.title.empty()) {
        s["title"] = f.title;
    }
    s["default"] = defaultValue;
    return s;
}

json TypeSchema(const TypeInfo& t, TypeDefaults& defaults) {
    const json values = defaults.Of(t);
    json properties = {{"type", {{"const", t.name}}}};
    json required = json::array({"type"});
    if (defaults.IsBehaviour(t)) {
        properties["enabled"] = {{"type", "boolean"}, {"default", true}, {"description", "Whether the behaviour runs."}};
    }
    for (const auto& f : t.fields) {
        if (f.state) {
            continue;  // internal state: dumps show it, files cannot set it
        }
        // `at` throws on a missing key, so the defaults must hold every field that is not state.
        properties[f.name] = FieldSchema(f, values.at(f.name));
        // An action's parameter with a default of its own may be left out; one that starts unset may not.
        if (f.required && (t.kind == TypeKind::Component || !f.isUnset || IsUnsetValue(values.at(f.name)))) {
            // For an action field with `isUnset`, a default of 5 leaves it optional, while null or
            // `[]` makes it required.
            required.push_back(f.name);
        }
    }
    // Runs after the fields, so a custom entry replaces a field's schema of the same name but
    // leaves `required` as it was.
    for (const auto& [key, schema] : t.customSchema.items()) {
        properties[key] = schema;
    }
    std::string description = t.description;
    if (!t.category.empty()) {
        description = t.category + (description.empty() ? "" : ": ") + description;
    }
    return {{"title", t.name},
            {"description", description},
            {"type", "object"},
            {"properties", std::move(properties)},
            {"required", std::move(required)},
            {"additionalProperties", false}};
}

// One of the types of a kind, chosen by its "type" key.
json KindSchema(const std::vector<const TypeInfo*>& types, const std::string& what) {
    json names = json::array();
    json choices = json::array();
    for (const TypeInfo* t : types) {
        names.push_back(t->name);
        // The `required` inside `if` matters: `properties` alone also passes when "type" is
        // absent, and then every `then` would apply.
        choices.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
                           {"then", {{"$ref", "#/$defs/" + DefinitionName(*t)}}}});
    }
    // The enum rejects an unknown type, which would match no `if` and so pass `allOf`.
    return {{"description", what + ", by its \"type\"; its other keys are the type's fields."},
            {"type", "object"},
            {"properties", {{"type", {{"enum", std::move(names)}}}}},
            {"required", {"type"}},
            {"allOf", std::move(choices)}};
}

} // namespace

json SceneSchema(const platform::Registry& registry) {
    json core = platform::SceneLoader::CoreSchema();
    json defs = core["$defs"];
    for (const auto& [name, schema] : registry.GetSchemaDefinitions()) {
        defs[name] = schema;
    }
    TypeDefaults defaults;
    std::vector<const TypeInfo*> components;
    std::vector<const TypeInfo*> actions;
    for (const auto& t : registry.GetTypes()) {
        (t->kind == TypeKind::Component ? components : actions).push_back(t.get());
        defs[DefinitionName(*t)] = TypeSchema(*t, defaults);
    }
    defs["component"] = KindSchema(components, "A component");
    defs["action"] = KindSchema(actions, "A state-machine action");
    json properties = core["properties"];
    for (const auto& [key, schema] : registry.GetSceneSettingSchemas()) {
        // A setting replaces a core property of the same name.
        properties[key] = schema;
    }
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "shmup scene"},
            {"description", "A scene file of the shmup runner (docs/scene-format.md); made by `shmup schema`."},
            {"type", "object"},
            {"properties", std::move(properties)},
            {"additionalProperties", false},
            {"$defs", std::move(defs)}};
}

int PrintSchema(std::ostream& out) {
    platform::Registry registry;
    RegisterAllTypes(registry);
    out << SceneSchema(registry).dump(2) << "\n";
    return 0;
}

} // namespace app
