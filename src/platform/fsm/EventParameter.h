#pragma once
/// An event an action can fire: the event's name, or empty when not set (firing it then does nothing).

#include <string>

namespace platform {

class EventParameter {
public:
    EventParameter() = default;
    EventParameter(std::string name) : name_(std::move(name)) {}

    bool IsSet() const { return !name_.empty(); }
    const std::string& GetName() const { return name_; }
    void Set(std::string name) { name_ = std::move(name); }
    void Clear() { name_.clear(); }

private:
    std::string name_;
};

} // namespace platform
