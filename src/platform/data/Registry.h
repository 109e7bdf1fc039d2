#pragma once
/// The registry of every type a scene file can name: components and state-machine actions, each with its
/// field list (name, type, help text), which drives loading, `check`, `--dump` and `--list-types`.
/// Each game folder offers one Register...(Registry&) function; the runner calls them all.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/FieldTraits.h"
#include "platform/data/LoadContext.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Action;

enum class TypeKind { Component, Action };

struct FieldInfo {
    std::string name;
    std::string typeName;   ///< for people ("float parameter"); code tells kinds apart by `valueType`
    std::type_index valueType = typeid(void);  ///< the C++ type the field holds (EventParameter, std::vector<...>)
    std::string help;
    bool state = false;     ///< internal state: shown by dumps, not settable from files
    bool required = false;  ///< `check` reports it when a file leaves it out
    /// For required fields whose runtime has a defined behaviour when they are unset: what then happens (said
    /// in the report). Non-empty: an unset field is a warning, not an error.
    std::string fallback;
    std::string section;    ///< a heading the field list shows above this field (empty: none)
    std::string title;      ///< the editor's label when it is not the name (empty: the name)
    std::string unit;       ///< unit of the value where it has one ("seconds", "degrees", "world units", ...)
    std::vector<std::string> enumValues;  ///< names an enumeration field accepts (empty for other kinds)
    json schema;  ///< JSON Schema of the file form (FieldTraits<M>::Schema()); null when the kind has none
    std::function<void(const json&, void* object, LoadContext&, const std::string& pointer)> load;
    std::function<json(const void* object)> dump;
    /// Set for field types that can be left without a value (action parameters, arrays): true when the
    /// field holds none. `check` reports required fields that are unset after loading.
    std::function<bool(const void* object)> isUnset;
};

/// A public operation of a type with no parameters, callable from input scripts ("FRAME call Type.Name OBJECT").
struct EntryPoint {
    std::string name;
    std::string help;
    std::function<void(void* object)> call;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::string category;
    std::string description;
    std::vector<FieldInfo> fields;
    std::vector<EntryPoint> entryPoints;
    std::type_index type = typeid(void);
    /// Components: behaviours of lower order run earlier in every per-frame phase (Engine::SetExecutionOrder).
    int32_t executionOrder = 0;

    /// Components: adds one to an object and returns it as the registered type (void* of T*).
    std::function<void*(SceneObject&)> addComponent;
    /// Components: the registered type's view of a component, or nullptr when it is another type.
    std::function<void*(Component&)> asType;
    /// Actions: a new action, as created by the state-machine editor.
    std::function<std::unique_ptr<Action>()> createAction;
    std::function<void*(Action&)> asAction;

    /// Optional extra keys of the file form (beyond the fields), read and written by hand.
    std::vector<std::string> customKeys;
    json customSchema = json::object();  ///< {"key": JSON Schema} for each custom key
    std::function<void(const json& whole, void* object, LoadContext&, const std::string& pointer)> customLoad;
    std::function<void(const void* object, json& out)> customDump;

    const FieldInfo* FindField(const std::string& field) const;
    const EntryPoint* FindEntryPoint(const std::string& entryPoint) const;
    /// Names a file may set: fields that are not internal state, and the custom keys.
    std::vector<std::string> SettableNames() const;
    std::vector<std::string> EntryPointNames() const;
    /// Components: the first component of this type on `object` that is not destroyed, or nullptr.
    Component* FindLiveOn(const SceneObject& object) const;
};

class Registry {
public:
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* FindByType(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& GetTypes() const { return types_; }
    /// Every registered name of that kind, in registration order (for "did you mean" hints).
    std::vector<std::string> Names(TypeKind kind) const;

    /// A top-level key of scene files handled by a module (for example "physics2d").
    using SceneSetting = std::function<void(const json&, Scene&, LoadContext&, const std::string& pointer)>;
    /// `schema`: the JSON Schema of the key's value, for `shmup schema`.
    void AddSceneSetting(const std::string& key, SceneSetting handler, json schema = json::object()) {
        sceneSettings_[key] = std::move(handler);
        sceneSettingSchemas_[key] = std::move(schema);
    }
    const std::map<std::string, SceneSetting>& GetSceneSettings() const { return sceneSettings_; }
    const std::map<std::string, json>& GetSceneSettingSchemas() const { return sceneSettingSchemas_; }
    /// A schema definition that field schemas refer to as {"$ref": "#/$defs/NAME"} (for example "binding").
    void AddSchemaDefinition(const std::string& name, json schema) { schemaDefinitions_[name] = std::move(schema); }
    const std::map<std::string, json>& GetSchemaDefinitions() const { return schemaDefinitions_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, const TypeInfo*> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
    std::map<std::string, SceneSetting> sceneSettings_;
    std::map<std::string, json> sceneSettingSchemas_;
    std::map<std::string, json> schemaDefinitions_;
};

/// Lists the fields of T once: `Field` for settings, `State` for internal state that dumps show.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    TypeBuilder& Category(std::string c) {
        info_->category = std::move(c);
        return *this;
    }
    TypeBuilder& Description(std::string d) {
        info_->description = std::move(d);
        return *this;
    }
    /// Components: where the type's behaviours run in each per-frame phase; lower is earlier, default 0.
    TypeBuilder& ExecutionOrder(int32_t order) {
        info_->executionOrder = order;
        return *this;
    }
    /// A heading for the fields that follow; it is shown above the next field listed.
    TypeBuilder& Section(std::string title) {
        pendingSection_ = std::move(title);
        return *this;
    }
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*member, std::string help = {}, bool required = false) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::TypeName();
        f.valueType = typeid(M);
        f.help = std::move(help);
        f.required = required;
        f.load = [member](const json& j, void* obj, LoadContext& ctx, const std::string& p) {
            FieldTraits<M>::Load(j, static_cast<T*>(obj)->*member, ctx, p);
        };
        f.dump = [member](const void* obj) { return FieldTraits<M>::Dump(static_cast<const T*>(obj)->*member); };
        if constexpr (requires(const M& m) { FieldTraits<M>::IsUnset(m); }) {
            f.isUnset = [member](const void* obj) { return FieldTraits<M>::IsUnset(static_cast<const T*>(obj)->*member); };
        }
        if constexpr (requires { FieldTraits<M>::EnumValues(); }) {
            f.enumValues = FieldTraits<M>::EnumValues();
        }
        if constexpr (requires { FieldTraits<M>::Schema(); }) {
            f.schema = FieldTraits<M>::Schema();
        }
        f.section = std::exchange(pendingSection_, {});
        info_->fields.push_back(std::move(f));
        return *this;
    }
    /// The unit of the field listed last.
    TypeBuilder& Unit(std::string unit) {
        info_->fields.back().unit = std::move(unit);
        return *this;
    }
    /// The editor's label of the field listed last, where it differs from the name.
    TypeBuilder& Title(std::string title) {
        info_->fields.back().title = std::move(title);
        return *this;
    }
    template <class M, class C>
    TypeBuilder& Required(const std::string& name, M C::*member, std::string help = {}) {
        return Field(name, member, std::move(help), true);
    }
    /// Makes the field listed last required with a defined fallback: leaving it unset is a warning that says
    /// `whatHappens` ("the main camera is animated").
    TypeBuilder& Fallback(std::string whatHappens) {
        info_->fields.back().required = true;
        info_->fields.back().fallback = std::move(whatHappens);
        return *this;
    }
    template <class M, class C>
    TypeBuilder& State(const std::string& name, M C::*member, std::string help = {}) {
        Field(name, member, std::move(help));
        info_->fields.back().state = true;
        info_->fields.back().load = nullptr;
        return *this;
    }
    /// A field read and written through functions (for values kept private).
    template <class M>
    TypeBuilder& Property(const std::string& name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set,
                          std::string help = {}) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::TypeName();
        f.valueType = typeid(M);
        f.help = std::move(help);
        f.state = !set;
        if (set) {
            f.load = [get, set](const json& j, void* obj, LoadContext& ctx, const std::string& p) {
                M value = get(*static_cast<T*>(obj));
                FieldTraits<M>::Load(j, value, ctx, p);
                set(*static_cast<T*>(obj), value);
            };
        }
        f.dump = [get](const void* obj) { return FieldTraits<M>::Dump(get(*static_cast<const T*>(obj))); };
        if constexpr (requires { FieldTraits<M>::Schema(); }) {
            f.schema = FieldTraits<M>::Schema();
        }
        info_->fields.push_back(std::move(f));
        return *this;
    }
    /// A public operation without parameters that scripts may call.
    template <class C>
    TypeBuilder& Entry(const std::string& name, void (C::*method)(), std::string help = {}) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
        info_->entryPoints.push_back({name, std::move(help), [method](void* obj) { (static_cast<T*>(obj)->*method)(); }});
        return *this;
    }
    TypeInfo& Info() { return *info_; }

private:
    TypeInfo* info_;
    std::string pendingSection_;
};

/// Registers component type T under `name`.
template <class T>
TypeBuilder<T> RegisterComponent(Registry& registry, const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.kind = TypeKind::Component;
    info.type = typeid(T);
    info.addComponent = [](SceneObject& o) -> void* { return o.AddComponent<T>(); };
    info.asType = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(registry.Add(std::move(info)));
}

} // namespace platform
