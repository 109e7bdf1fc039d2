#pragma once
/// Assets loaded for one scene, by kind and resolved path, so that every reference to the same file shares
/// one instance (shared materials stay shared). A cache may look in another for what it lacks: an instance
/// made at run time reads through the cache of the load that holds its prefab, and adds what it loaded there
/// only once it is made (a refused instance leaves no half-loaded asset behind).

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
        if (it == entries_.end()) {
            return fallback_ ? fallback_->Find<T>(key) : nullptr;
        }
        return std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void Put(const std::string& key, std::shared_ptr<T> asset) {
        entries_[{typeid(T), key}] = std::move(asset);
    }
    /// Where Find looks for what this cache lacks (nullptr: nowhere). It must outlive this cache's use.
    void SetFallback(const AssetCache* fallback) { fallback_ = fallback; }
    /// Takes the entries of `other`'s own that this cache lacks (those already here stay: they are shared).
    void AddFrom(const AssetCache& other) { entries_.insert(other.entries_.begin(), other.entries_.end()); }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> entries_;
    const AssetCache* fallback_ = nullptr;
};

} // namespace platform
