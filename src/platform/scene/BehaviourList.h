#pragma once
/// One of a scene's behaviour lists: sorted by execution order, ties in scene order, with removal by the
/// index each behaviour keeps. Removal leaves a hole (so a phase walking the list by index is not
/// disturbed); holes are compacted once they outnumber the live entries, so removal costs O(1) amortised.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace platform::internal {

class BehaviourList {
public:
    explicit BehaviourList(BehaviourListId id) : id_(id) {}

    /// Appends; the list is re-sorted by the next Prepare when the newcomer runs earlier than the last one.
    void Add(Behaviour& b);
    /// Leaves a hole where `b` was; does nothing when `b` is not on the list.
    void Remove(Behaviour& b);
    bool Contains(const Behaviour& b) const { return b.listSlots_[id_] != kNoSlot; }

    /// Sorts newcomers in and drops holes when they outnumber the entries. Not while the list is walked.
    void Prepare();
    /// Prepare, then drop every hole.
    void PrepareDense();
    /// Drops holes when they outnumber the entries, keeping the order as it is.
    void CompactIfSparse();
    void Clear();

    /// Entries, with nullptr for holes. Appending during a walk by index leaves earlier indices in place.
    const std::vector<Behaviour*>& Items() const { return items_; }
    /// For each entry that is no hole, the behaviour's slot of the flag table (internal::activityTable): a
    /// walk reads whether it is active without reading the behaviour itself.
    const std::vector<uint32_t>& ActivitySlots() const { return activitySlots_; }

private:
    static bool RunsBefore(const Behaviour* a, const Behaviour* b);
    void Compact();
    void Reindex(size_t from);

    BehaviourListId id_;
    std::vector<Behaviour*> items_;
    std::vector<uint32_t> activitySlots_;  // beside items_, index for index
    size_t holes_ = 0;
    size_t sortedEnd_ = 0;  // items_[0, sortedEnd_) are in order; newcomers follow
    bool unsorted_ = false;
    bool hasLast_ = false;  // the key of the latest entry of the sorted part, as a bound for newcomers
    int32_t lastOrder_ = 0;
    uint64_t lastSceneOrder_ = 0;
};

} // namespace platform::internal
