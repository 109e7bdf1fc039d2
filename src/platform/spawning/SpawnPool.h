#pragma once
/// A free list of idle scene objects kept for reuse, reached through a component T on each object's root:
/// taking and giving back allocate nothing once the list has held as many as it ever will. Objects destroyed
/// while idle read as missing and are skipped. Used by the bullet-pattern engine.

#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

template <class T>
class SpawnPool {
public:
    /// The idle object given back last, or nullptr when none is left.
    T* Take() {
        while (!idle_.empty()) {
            T* t = idle_.back().Get();
            idle_.pop_back();
            if (t) {
                return t;
            }
        }
        return nullptr;
    }
    /// Keeps `t` (already made inactive by the caller) for a later Take.
    void Give(T& t) { idle_.emplace_back(&t); }
    /// Makes room for `n` idle objects, so that giving back that many allocates nothing.
    void Reserve(size_t n) { idle_.reserve(n); }
    int32_t IdleCount() const {
        int32_t n = 0;
        for (const Ref<T>& r : idle_) {
            n += r ? 1 : 0;
        }
        return n;
    }
    /// Destroys the idle objects' scene objects.
    void DestroyIdle() {
        for (Ref<T>& r : idle_) {
            if (T* t = r.Get()) {
                t->GetScene().Destroy(&t->GetSceneObject());
            }
        }
        idle_.clear();
    }

private:
    std::vector<Ref<T>> idle_;
};

} // namespace platform
