/*
 * Gives each object a table slot at construction and takes it back once, on MarkDestroyed or in
 * the destructor, whichever comes first; destroyed_ prevents a second release.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace platform {
namespace {

std::vector<internal::ObjectSlot>& Slots() { return internal::objectSlots; }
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
    // Outdates old handles before the slot is reused: {5, 1} no longer resolves once slot 5 is at
    // generation 2.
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
    // The generation is read as ReleaseSlot left it, which sets this handle apart from earlier
    // ones.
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

} // namespace platform
