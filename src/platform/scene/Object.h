#pragma once
/// Base of everything a scene holds (scene objects and components): a stable handle that carries a
/// generation count, so that references to a destroyed object are detected instead of followed.

#include <cstdint>
#include <vector>

namespace platform {

/// Small id of a live object: slot index plus generation. A zero generation never names an object.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    /// Both fields as one number, for a comparison in one step.
    uint64_t Bits() const { return uint64_t{generation} << 32 | index; }
};

class Object;

namespace internal {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

/// Every object's slot, by handle index. Main thread only. Slot 0 stays empty so a default handle never resolves.
inline std::vector<ObjectSlot> objectSlots(1);

} // namespace internal

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle GetHandle() const { return handle_; }
    /// True from the moment Destroy was asked for; the memory goes at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    /// The live object a handle names, or nullptr once it was destroyed.
    static Object* Resolve(ObjectHandle handle) {
        const auto& slots = internal::objectSlots;
        if (handle.index == 0 || handle.index >= slots.size()) {
            return nullptr;
        }
        const internal::ObjectSlot& s = slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }

protected:
    friend class Scene;
    /// Makes the object missing to every reference and lookup at once.
    void MarkDestroyed();

private:
    ObjectHandle handle_;
    bool destroyed_ = false;
};

} // namespace platform
