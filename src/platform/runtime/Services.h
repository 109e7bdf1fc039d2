#pragma once
/// The engine's service locator: one instance per service interface (music, share, analytics, address
/// opening, key-value store, files, clock). The runner installs the real ones; tests install doubles.
/// Services find each other here (Clock::Of(services), ...), never through the engine; the engine
/// provides its Log here too.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Services {
public:
    /// Installs `service` as the instance of interface S, replacing any earlier one.
    template <class S>
    S& Set(std::unique_ptr<S> service) {
        S& ref = *service;
        entries_[typeid(S)] = std::shared_ptr<void>(std::move(service));
        return ref;
    }
    /// Makes `instance` (owned elsewhere, and outliving this locator's use) the instance of S.
    template <class S>
    void Provide(S& instance) {
        entries_[typeid(S)] = std::shared_ptr<void>(&instance, [](void*) {});
    }
    /// The installed instance of S, or nullptr.
    template <class S>
    S* Find() const {
        auto it = entries_.find(typeid(S));
        return it == entries_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    /// The installed instance of S, installing `make()` first when there is none.
    template <class S, class Make>
    S& GetOrCreate(Make make) {
        if (S* s = Find<S>()) {
            return *s;
        }
        return Set<S>(make());
    }

    /// Destroys every service (the engine does this before its own members go).
    void Clear() { entries_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> entries_;
};

} // namespace platform
