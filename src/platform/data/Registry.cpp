/*
 * Stores the registered types and answers lookups by name, C++ type and kind. Registry::Add takes
 * ownership of a description and indexes it; loaders then use the TypeInfo methods to find fields
 * and live components, or to collect names for hints. Lookups return nullptr when nothing matches
 * and leave the report to the caller.
 */
#include "platform/data/Registry.h"

#include "platform/base/Assert.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// The pointer leads into the `fields` vector, so adding a field can invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const auto& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

const EntryPoint* TypeInfo::FindEntryPoint(const std::string& entryPoint) const {
    for (const auto& e : entryPoints) {
        if (e.name == entryPoint) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<std::string> TypeInfo::SettableNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields) {
        // Internal state has no loader, which is what keeps it out of the hints.
        if (f.load) {
            names.push_back(f.name);
        }
    }
    names.insert(names.end(), customKeys.begin(), customKeys.end());
    return names;
}

std::vector<std::string> TypeInfo::EntryPointNames() const {
    std::vector<std::string> names;
    for (const auto& e : entryPoints) {
        names.push_back(e.name);
    }
    return names;
}

Component* TypeInfo::FindLiveOn(const SceneObject& object) const {
    for (const auto& c : object.GetComponentList()) {
        // RegisterComponent fills asType with a dynamic_cast, so a component of a derived class
        // matches too.
        if (!c->IsDestroyed() && asType(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

std::vector<std::string> Registry::Names(TypeKind kind) const {
    std::vector<std::string> names;
    for (const auto& t : types_) {
        if (t->kind == kind) {
            names.push_back(t->name);
        }
    }
    return names;
}

TypeInfo& Registry::Add(TypeInfo info) {
    // A programmer mistake, not bad data: stop in every build before files load ambiguously.
    SHMUP_CHECK(byName_.count(info.name) == 0, "type \"" + info.name + "\" is registered twice");
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    // Everything below reads the stored copy, as `info` has been moved from. Each type has its own
    // allocation, so the indexed pointers stay valid when types_ grows.
    TypeInfo& t = *types_.back();
    byName_[t.name] = &t;
    byType_[t.type] = &t;
    return t;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

} // namespace platform
