#pragma once
// The contact side of the 2D physics world: the library's filter (enabled flags, ignored pairs), the
// touching pairs, and the enter and exit notifications gathered during a step and delivered after it.

#include <set>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/physics/WorldState.h"

namespace platform::internal {

struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};
inline PairKey MakePair(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return static_cast<size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull)); }
};

class ContactEvents final : public b2ContactFilter, public b2ContactListener {
public:
    /// Installs itself as the world's filter and listener.
    explicit ContactEvents(b2World& world);

    /// Whether the ignored set changed.
    bool SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsIgnoring(const Collider2D& a, const Collider2D& b) const;
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    /// Drops the ignored pairs of a collider that leaves the world.
    void Forget(uint64_t key);

    /// Sends the notifications of the pairs whose touch changed since the last call.
    void Flush();

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    // A collider pair whose touch changed since the last notifications went out.
    struct Pending {
        PairKey pair;
        uint64_t first = 0;
        uint64_t second = 0;
        bool before = false;    // touching when the first change of this batch came
        bool after = false;     // touching now
        bool sawBegin = false;  // a touch began in this batch
        bool trigger = false;   // either side is a trigger: an overlap, told through the trigger hooks
        Vector2 point;
        Vector2 relativeVelocity;  // second's velocity minus first's
    };

    void Record(b2Contact* contact, bool begin);
    void Deliver(const Pending& e, bool enter);
    void Notify(Collider2D& self, Collider2D* other, Vector2 point, Vector2 relativeVelocity, bool enter,
                bool trigger);

    // A pair that touches or has news waiting; one hashed look-up per contact change, as a step at
    // scale reports thousands of them.
    struct PairRecord {
        int32_t contacts = 0;  // touching pieces
        int32_t pending = -1;  // its entry in batch_, or -1
    };

    std::set<PairKey> ignored_;
    std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs_;
    std::vector<Pending> batch_;
};

} // namespace platform::internal
