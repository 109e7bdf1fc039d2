#pragma once
/// The event a bullet-pattern manager raises for each <trigger>: the scene object of the bullet whose
/// pattern fired it and the trigger's name. A subscription belongs to a component and ends when that
/// component is destroyed (or when its handle is reset or destroyed), so no handler reaches a dead subscriber.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class BulletTriggerEvent {
public:
    using Handler = std::function<void(SceneObject& source, const std::string& name)>;

    /// Ends its subscription when reset or destroyed; safe to outlive the event.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& o) noexcept : slots_(std::move(o.slots_)), id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void Reset();
        /// The event still exists and will call the handler (its subscriber alive).
        bool IsActive() const;

    private:
        friend class BulletTriggerEvent;
        Subscription(std::shared_ptr<void> slots, uint64_t id) : slots_(std::move(slots)), id_(id) {}
        std::weak_ptr<void> slots_;
        uint64_t id_ = 0;
    };

    BulletTriggerEvent();
    BulletTriggerEvent(const BulletTriggerEvent&) = delete;
    BulletTriggerEvent& operator=(const BulletTriggerEvent&) = delete;

    /// Calls `handler` for every trigger until `subscriber` is destroyed or the handle ends.
    [[nodiscard]] Subscription Subscribe(const Component& subscriber, Handler handler);
    /// Calls the handlers of live subscribers in subscription order. Handlers may subscribe, unsubscribe or
    /// destroy objects; a subscriber destroyed by an earlier handler is not called.
    void Raise(SceneObject& source, const std::string& name);
    /// Subscriptions whose subscriber is alive.
    int32_t GetSubscriberCount() const;

private:
    struct Entry {
        uint64_t id = 0;
        Ref<Component> subscriber;
        Handler handler;
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        int32_t raising = 0; ///< nested raises in progress; entries are only removed outside them
    };
    std::shared_ptr<State> state_;
};

} // namespace platform
