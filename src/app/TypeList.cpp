// `shmup list-types`: the registry as text for people and as JSON for tools.
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/AllTypes.h"
#include "app/Runner.h"
#include "app/TypeDefaults.h"
#include "platform/data/Registry.h"
#include "platform/math/NearestName.h"
#include "platform/math/TextFormat.h"

namespace app {

namespace {

using platform::json;

// A default as a scene file would write it, floats in their shortest form ("1", not "1.0").
std::string ValueText(const json& v) {
    // Narrowing to float first matters: 0.1f held as a double would print as 0.10000000149011612,
    // but as a float its shortest form is "0.1".
    if (v.is_number_float()) {
        return platform::FormatShortest(static_cast<float>(v.get<double>()));
    }
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            // Recurses for each element, so nested arrays work too, with a comma before all but
            // the first: [1.0, 0.5] becomes "[1, 0.5]".
            s += (i ? ", " : "") + ValueText(v[i]);
        }
        return s + "]";
    }
    // Everything else is plain JSON, so strings keep their quotes and an empty one still shows as
    // "".
    return v.dump();
}

const char* KindName(platform::TypeKind kind) { return kind == platform::TypeKind::Component ? "component" : "action"; }

// `defaults` must come from TypeDefaults::Of for the same type: at() throws when a field's name is
// missing from it.
json TypeJson(const platform::TypeInfo& t, const json& defaults) {
    json type = {{"name", t.name}, {"kind", KindName(t.kind)}, {"category", t.category}, {"description", t.description}};
    // Starts as an explicit array, so that a type without entry points gives [] and not null.
    json entries = json::array();
    for (const auto& e : t.entryPoints) {
        entries.push_back({{"name", e.name}, {"help", e.help}});
    }
    type["entryPoints"] = entries;
    json fields = json::array();
    for (const auto& f : t.fields) {
        fields.push_back({{"name", f.name},
                          {"type", f.typeName},
                          {"help", f.help},
                          {"section", f.section},
                          {"title", f.title},
                          {"default", defaults.at(f.name)},
                          {"unit", f.unit},
                          {"required", f.required},
                          {"fallback", f.fallback},
                          {"state", f.state},
                          {"enumValues", f.enumValues}});
    }
    type["fields"] = fields;
    return type;
}

// Writes a heading line, then the operations, then one line per field. Optional parts are left out
// when empty, so a bare field reads "  speed: float = 0.1".
void PrintType(const platform::TypeInfo& t, const json& defaults, std::ostream& out) {
    out << t.name << " (" << KindName(t.kind);
    if (!t.category.empty()) {
        out << ", " << t.category;
    }
    out << ")\n";
    if (!t.description.empty()) {
        out << "  " << t.description << "\n";
    }
    for (const auto& e : t.entryPoints) {
        out << "  " << e.name << "(): operation scripts may call";
        if (!e.help.empty()) out << " - " << e.help;
        out << "\n";
    }
    for (const auto& f : t.fields) {
        // The heading is printed only ahead of a field that carries a section text, so the fields
        // must stay in registration order to appear under the right one.
        if (!f.section.empty()) {
            out << "  [" << f.section << "]\n";
        }
        out << "  " << f.name << ": " << f.typeName << " = " << ValueText(defaults.at(f.name));
        if (!f.unit.empty()) out << " (" << f.unit << ")";
        if (!f.title.empty()) out << ", shown as \"" << f.title << "\"";
        if (f.required) out << ", required";
        if (f.required && !f.fallback.empty()) out << " (unset: " << f.fallback << ")";
        if (f.state) out << ", internal state";
        if (!f.help.empty()) out << " - " << f.help;
        out << "\n";
    }
}

} // namespace

// Returns 0 after printing, or 2 when `o.type` names no registered type. The collected pointers
// refer to entries the local registry owns, so it has to live until the printing is done.
int ListTypes(const ListTypesOptions& o, std::ostream& out, std::ostream& err) {
    platform::Registry registry;
    RegisterAllTypes(registry);
    std::vector<const platform::TypeInfo*> types;
    if (o.type.empty()) {
        for (const auto& t : registry.GetTypes()) {
            types.push_back(t.get());
        }
    } else if (const platform::TypeInfo* t = registry.Find(o.type)) {
        types.push_back(t);
    } else {
        // The name may be meant for either kind, so the suggestion is picked from components and
        // actions together.
        std::vector<std::string> names = registry.Names(platform::TypeKind::Component);
        const std::vector<std::string> actions = registry.Names(platform::TypeKind::Action);
        names.insert(names.end(), actions.begin(), actions.end());
        err << "list-types: unknown type \"" << o.type << "\"" << platform::DidYouMean(o.type, names) << "\n";
        return 2;
    }
    // Made only once the name is known to be good, as it brings up a whole engine; the one
    // instance serves all listed types.
    TypeDefaults defaults;
    if (o.json) {
        json all = json::array();
        for (const platform::TypeInfo* t : types) {
            all.push_back(TypeJson(*t, defaults.Of(*t)));
        }
        // The inner pair makes an object with the single key "types", indented by two spaces.
        out << json{{"types", all}}.dump(2) << "\n";
        return 0;
    }
    for (const platform::TypeInfo* t : types) {
        PrintType(*t, defaults.Of(*t), out);
    }
    return 0;
}

} // namespace app
