#pragma once
/// Assets loaded for one scene, by kind and resolved path, so that every reference to the same file shares
/// one instance (shared materials stay shared).

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace platform {

class AssetCache {
public:
    template <class T>
    std::shared_ptr<T> Find(const std::string& key) const {
        auto it = entries_.find({typeid(T), key});
        return it == entries_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void Put(const std::string& key, std::shared_ptr<T> asset) {
        entries_[{typeid(T), key}] = std::move(asset);
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> entries_;
};

} // namespace platform
