/*
 * Stores the table as a list searched from the front; Set overwrites the value of a key already
 * present, so each key occurs at most once and the first match is the only one.
 */
#include "platform/tween/TweenArgs.h"

#include <algorithm>

namespace platform {

void TweenArgs::Set(std::string_view key, TweenArg value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

void TweenArgs::Remove(std::string_view key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&key](const auto& e) { return e.first == key; }),
                   entries_.end());
}

const TweenArg* TweenArgs::Find(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

} // namespace platform
