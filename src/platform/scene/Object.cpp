#include "platform/scene/Object.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Objects are created and destroyed on the main thread only.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so that a default handle never resolves
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

void ReleaseSlot(ObjectHandle h) {
    auto& slots = Slots();
    if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) {
        return;
    }
    slots[h.index].object = nullptr;
    ++slots[h.index].generation;
    FreeSlots().push_back(h.index);
}

} // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    handle_ = {index, slots[index].generation};
}

Object::~Object() {
    if (!destroyed_) {
        ReleaseSlot(handle_);
    }
}

void Object::MarkDestroyed() {
    if (!destroyed_) {
        destroyed_ = true;
        ReleaseSlot(handle_);
    }
}

Object* Object::Resolve(ObjectHandle handle) {
    const auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) {
        return nullptr;
    }
    const Slot& s = slots[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
}

} // namespace platform
