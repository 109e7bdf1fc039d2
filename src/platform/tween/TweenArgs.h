#pragma once
/// The argument table of the per-frame update package: text keys mapped to small values (an object whose
/// transform is meant, a 3-vector, a float, a bool or a text). Kept as a short list, since a table holds a
/// handful of entries and is read once per step.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// One value of the table. A Ref<SceneObject> stands for that object's transform and reads as missing once
/// the object is destroyed.
using TweenArg = std::variant<Ref<SceneObject>, Vector3, float, bool, std::string>;

class TweenArgs {
public:
    /// Adds the entry or replaces the value under `key`.
    void Set(std::string_view key, TweenArg value);
    /// Removes the entry; no-op when absent.
    void Remove(std::string_view key);
    void Clear() { entries_.clear(); }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under `key`, or nullptr. Valid until the table changes.
    const TweenArg* Find(std::string_view key) const;
    size_t Size() const { return entries_.size(); }

    /// The value under `key` when it holds that type; nullopt when absent or of another type.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        if (const TweenArg* v = Find(key)) {
            if (const T* t = std::get_if<T>(v)) {
                return *t;
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string, TweenArg>> entries_;
};

} // namespace platform
