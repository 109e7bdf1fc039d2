/*
 * Keeps the handlers in a shared state block that the event owns and each subscription handle
 * points to weakly, so a handle may outlive its event. Ending a subscription only blanks its
 * entry; the next outermost raise erases blanked entries before it calls anyone. Raise walks the
 * list by index because a handler may subscribe, which can move the vector's storage.
 */
#include "platform/bullets/BulletTriggerEvent.h"

#include <algorithm>

namespace platform {

BulletTriggerEvent::BulletTriggerEvent() : state_(std::make_shared<State>()) {}

BulletTriggerEvent::Subscription& BulletTriggerEvent::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // Ends the subscription held so far; otherwise its entry would stay live with no handle
        // left to end it.
        Reset();
        slots_ = std::move(o.slots_);
        id_ = o.id_;
        // Ids start at 1, so 0 matches no entry and the moved-from handle can end nothing.
        o.id_ = 0;
    }
    return *this;
}

void BulletTriggerEvent::Subscription::Reset() {
    if (auto locked = slots_.lock()) {
        auto* state = static_cast<BulletTriggerEvent::State*>(locked.get());
        for (Entry& e : state->entries) {
            if (e.id == id_) {
                e.subscriber.Reset(); // removed at the next raise; a raise in progress skips it
                e.handler = nullptr;
            }
        }
    }
    slots_.reset();
    id_ = 0;
}

bool BulletTriggerEvent::Subscription::IsActive() const {
    auto locked = slots_.lock();
    if (!locked) {
        return false;
    }
    const auto* state = static_cast<const BulletTriggerEvent::State*>(locked.get());
    return std::any_of(state->entries.begin(), state->entries.end(),
                       [this](const Entry& e) { return e.id == id_ && e.subscriber && e.handler; });
}

BulletTriggerEvent::Subscription BulletTriggerEvent::Subscribe(const Component& subscriber, Handler handler) {
    Entry e;
    // Ids are not reused, so an old handle cannot hit a later entry.
    e.id = state_->nextId++;
    e.subscriber = const_cast<Component*>(&subscriber);
    e.handler = std::move(handler);
    const uint64_t id = e.id;
    state_->entries.push_back(std::move(e));
    return Subscription(std::static_pointer_cast<void>(state_), id);
}

void BulletTriggerEvent::Raise(SceneObject& source, const std::string& name) {
    // Kept alive here in case a handler destroys the event's owner.
    const std::shared_ptr<State> state = state_;
    // Erasing inside a nested raise would shift entries under the outer loop's index and make it
    // skip some.
    if (state->raising == 0) {
        std::erase_if(state->entries, [](const Entry& e) { return !e.subscriber || !e.handler; });
    }
    ++state->raising;
    const size_t count = state->entries.size(); // subscribed during this raise: from the next one on
    for (size_t i = 0; i < count && i < state->entries.size(); ++i) {
        if (!state->entries[i].subscriber || !state->entries[i].handler) {
            continue;
        }
        Handler handler = state->entries[i].handler; // a copy: the handler may unsubscribe itself
        handler(source, name);
    }
    --state->raising;
}

int32_t BulletTriggerEvent::GetSubscriberCount() const {
    return static_cast<int32_t>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                              [](const Entry& e) { return e.subscriber && e.handler; }));
}

} // namespace platform
