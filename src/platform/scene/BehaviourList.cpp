/*
 * Keeps behaviours in run order while putting the sorting off: additions go to the end and at most
 * flag the list as unsorted, removals leave a null entry, and Prepare restores the order before a
 * walk. Each behaviour stores its own index in listSlots_[id_], so whatever moves entries must
 * finish with Reindex, or a later Remove would clear the wrong one.
 */
#include "platform/scene/BehaviourList.h"

#include <algorithm>

namespace platform::internal {

bool BehaviourList::RunsBefore(const Behaviour* a, const Behaviour* b) {
    return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                    : a->sceneOrder_ < b->sceneOrder_;
}

void BehaviourList::Add(Behaviour& b) {
    if (Contains(b)) {
        return;
    }
    b.listSlots_[id_] = static_cast<uint32_t>(items_.size());
    items_.push_back(&b);
    activitySlots_.push_back(b.activitySlot_);
    // sortedEnd_ stays put once the list is unsorted, even for a newcomer in order, since it would
    // no longer extend the sorted prefix.
    if (unsorted_) {
        return;
    }
    // Compared with the latest key of the sorted part, which stays a bound after its entry is removed.
    const bool inOrder = !hasLast_ || b.executionOrder_ > lastOrder_ ||
                         (b.executionOrder_ == lastOrder_ && b.sceneOrder_ > lastSceneOrder_);
    if (inOrder) {
        hasLast_ = true;
        lastOrder_ = b.executionOrder_;
        lastSceneOrder_ = b.sceneOrder_;
        sortedEnd_ = items_.size();
    } else {
        unsorted_ = true;
    }
}

void BehaviourList::Remove(Behaviour& b) {
    const uint32_t slot = b.listSlots_[id_];
    if (slot == kNoSlot) {
        return;
    }
    items_[slot] = nullptr;
    b.listSlots_[id_] = kNoSlot;
    ++holes_;
}

void BehaviourList::Compact() {
    size_t out = 0;
    size_t sortedOut = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]) {
            items_[out++] = items_[i];
        }
        // Moves the prefix end along with its entries: for A, null, B, C with sortedEnd_ 3, two
        // entries are kept by i = 2, so the new end is 2.
        if (i + 1 == sortedEnd_) {
            sortedOut = out;
        }
    }
    items_.resize(out);
    activitySlots_.resize(out);  // Reindex below fills it
    sortedEnd_ = sortedEnd_ == 0 ? 0 : sortedOut;
    holes_ = 0;
    Reindex(0);
}

void BehaviourList::Reindex(size_t from) {
    for (size_t i = from; i < items_.size(); ++i) {
        items_[i]->listSlots_[id_] = static_cast<uint32_t>(i);
        activitySlots_[i] = items_[i]->activitySlot_;
    }
}

void BehaviourList::Prepare() {
    if (unsorted_) {
        // Holes must go first, because RunsBefore dereferences both pointers.
        Compact();
        // The prefix is in order and the newcomers are the newest, so a merge suffices.
        const auto mid = items_.begin() + static_cast<std::ptrdiff_t>(sortedEnd_);
        std::sort(mid, items_.end(), RunsBefore);
        std::inplace_merge(items_.begin(), mid, items_.end(), RunsBefore);
        Reindex(0);
        sortedEnd_ = items_.size();
        unsorted_ = false;
        hasLast_ = !items_.empty();
        if (hasLast_) {
            lastOrder_ = items_.back()->executionOrder_;
            lastSceneOrder_ = items_.back()->sceneOrder_;
        }
        return;
    }
    CompactIfSparse();
}

void BehaviourList::PrepareDense() {
    Prepare();
    if (holes_ > 0) {
        Compact();
    }
}

void BehaviourList::CompactIfSparse() {
    // With 10 slots, 5 holes are kept and the sixth triggers compaction.
    if (holes_ * 2 > items_.size()) {
        Compact();
    }
}

void BehaviourList::Clear() {
    // Resetting the slots lets Contains answer false for behaviours that outlive their place here.
    for (Behaviour* b : items_) {
        if (b) {
            b->listSlots_[id_] = kNoSlot;
        }
    }
    items_.clear();
    activitySlots_.clear();
    holes_ = 0;
    sortedEnd_ = 0;
    unsorted_ = false;
    hasLast_ = false;
}

} // namespace platform::internal
