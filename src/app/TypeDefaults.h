#pragma once
/// Fresh instances of registered types, for the tools that describe them (`list-types`, `schema`): the
/// defaults are read from an instance (an action after its reset, a component as constructed), so that what
/// the tools print cannot drift from the code.

#include <memory>

#include "platform/data/Registry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace app {

class TypeDefaults {
public:
    TypeDefaults();
    ~TypeDefaults();
    TypeDefaults(const TypeDefaults&) = delete;
    TypeDefaults& operator=(const TypeDefaults&) = delete;

    /// Every field of `t` by name, in its file form.
    platform::json Of(const platform::TypeInfo& t);
    /// Whether components of `t` are behaviours (files may set their "enabled" flag).
    bool IsBehaviour(const platform::TypeInfo& t);

private:
    platform::Engine engine_;
    std::unique_ptr<platform::Scene> scene_;
};

} // namespace app
