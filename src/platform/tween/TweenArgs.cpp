#include "platform/tween/TweenArgs.h"

#include <algorithm>

namespace platform {

void TweenArgs::Set(const std::string& key, TweenArg value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

void TweenArgs::Remove(const std::string& key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&key](const auto& e) { return e.first == key; }),
                   entries_.end());
}

const TweenArg* TweenArgs::Find(const std::string& key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

} // namespace platform
