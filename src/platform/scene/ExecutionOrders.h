#pragma once
/// The execution order of behaviour types (Engine::SetExecutionOrder): in every per-frame phase behaviours
/// of lower order run first. The engine holds the table; scenes read it when a behaviour is added.

#include <cstdint>
#include <typeindex>
#include <unordered_map>

namespace platform {

class ExecutionOrders {
public:
    /// Order 0 (the default) removes the entry.
    void Set(std::type_index type, int32_t order) {
        if (order == 0) {
            orders_.erase(type);
        } else {
            orders_[type] = order;
        }
    }
    int32_t Get(std::type_index type) const {
        const auto it = orders_.find(type);
        return it == orders_.end() ? 0 : it->second;
    }

private:
    std::unordered_map<std::type_index, int32_t> orders_;
};

} // namespace platform
