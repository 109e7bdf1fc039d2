#pragma once
/// Registers an action type under the name scene files use; list its parameters on the returned builder:
///   RegisterAction<AddFsmFloat>(registry, "AddFsmFloat").Category("StateMachine")
///       .Required("addValue", &AddFsmFloat::addValue, "Add this from the target variable.")...
/// New actions run their Reset before the file's values are applied.

#include <memory>
#include <string>

#include "platform/data/Registry.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ParameterTraits.h"

namespace platform {

template <class T>
TypeBuilder<T> RegisterAction(Registry& registry, const std::string& name) {
    static_assert(std::is_base_of_v<Action, T>, "actions derive from platform::Action");
    TypeInfo info;
    info.name = name;
    info.kind = TypeKind::Action;
    info.type = typeid(T);
    info.createAction = [name]() -> std::unique_ptr<Action> {
        auto action = std::make_unique<T>();
        action->SetName(name);
        action->Reset();
        return action;
    };
    info.asAction = [](Action& a) -> void* { return dynamic_cast<T*>(&a); };
    return TypeBuilder<T>(registry.Add(std::move(info)));
}

} // namespace platform
