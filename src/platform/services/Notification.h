#pragma once
/// A notification that any number of scene objects or components subscribe to. Each subscription belongs to
/// its subscriber and ends when the subscriber is destroyed, so a handler never runs for a destroyed one
/// (it may capture the subscriber's `this`). Subscribing, unsubscribing and destroying from inside a
/// handler are safe.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

template <class Payload>
class Notification {
public:
    using Handler = std::function<void(const Payload&)>;

    /// Calls `handler` on every Send while `subscriber` lives. Each call adds one subscription.
    void Subscribe(const Object& subscriber, Handler handler) {
        Prune();
        entries_.push_back(std::make_shared<Entry>(Entry{subscriber.GetHandle(), std::move(handler), true}));
    }
    /// Ends every subscription of `subscriber`.
    void Unsubscribe(const Object& subscriber) {
        const ObjectHandle h = subscriber.GetHandle();
        for (auto& e : entries_) {
            if (e->subscriber == h) {
                e->active = false;
            }
        }
        Prune();
    }
    /// Calls the handler of every live subscriber, in subscription order.
    void Send(const Payload& payload) {
        Prune();
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->active && Object::Resolve(e->subscriber) != nullptr) {
                e->handler(payload);
            }
        }
        Prune();
    }
    /// Subscriptions whose subscriber still lives.
    size_t GetSubscriptionCount() const {
        size_t n = 0;
        for (const auto& e : entries_) {
            n += e->active && Object::Resolve(e->subscriber) != nullptr;
        }
        return n;
    }
    /// Moves the live subscriptions of `other` to the end of this one's.
    void TakeFrom(Notification& other) {
        other.Prune();
        for (auto& e : other.entries_) {
            entries_.push_back(std::move(e));
        }
        other.entries_.clear();
    }

private:
    struct Entry {
        ObjectHandle subscriber;
        Handler handler;
        bool active = true;
    };
    void Prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
            if (!e->active || Object::Resolve(e->subscriber) == nullptr) {
                e->active = false;  // a snapshot being sent skips it too
                return true;
            }
            return false;
        });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace platform
