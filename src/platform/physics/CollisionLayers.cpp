/*
 * Keeps the layer names and a symmetric "who meets whom" table, one 16-bit mask per layer. Masks
 * exist for all 16 indices from the start, whether or not a name has been added. Changes go
 * through SetMeet or a whole fill, which keeps both halves of the table in agreement.
 */
#include "platform/physics/CollisionLayers.h"

namespace platform {

namespace {
bool InRange(int32_t i) { return i >= 0 && i < CollisionLayers::kMaxLayers; }
} // namespace

CollisionLayers::CollisionLayers() : names_{kDefaultName} { masks_.fill(0xFFFF); }

int32_t CollisionLayers::Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CollisionLayers::Add(const std::string& name) {
    if (const int32_t existing = Find(name); existing >= 0) {
        return existing;
    }
    if (static_cast<int32_t>(names_.size()) >= kMaxLayers) {
        return -1;
    }
    names_.push_back(name);
    return static_cast<int32_t>(names_.size()) - 1;
}

// Unnamed layers are cleared as well, so a layer added afterwards meets only the default one, or
// nothing without `defaultMeetsAll`.
void CollisionLayers::ClearMatrix(bool defaultMeetsAll) {
    masks_.fill(0);
    if (defaultMeetsAll) {
        for (int32_t i = 0; i < kMaxLayers; ++i) {
            SetMeet(0, i, true);
        }
    }
}

// SetMeet(1, 3, true) sets bit 0x0008 in masks_[1] and 0x0002 in masks_[3]. With a == b both
// writes touch the same bit.
void CollisionLayers::SetMeet(int32_t a, int32_t b, bool meet) {
    if (!InRange(a) || !InRange(b)) {
        return;
    }
    const auto bitA = static_cast<uint16_t>(1u << a);
    const auto bitB = static_cast<uint16_t>(1u << b);
    if (meet) {
        masks_[a] = static_cast<uint16_t>(masks_[a] | bitB);
        masks_[b] = static_cast<uint16_t>(masks_[b] | bitA);
    } else {
        masks_[a] = static_cast<uint16_t>(masks_[a] & ~bitB);
        masks_[b] = static_cast<uint16_t>(masks_[b] & ~bitA);
    }
}

bool CollisionLayers::Meets(int32_t a, int32_t b) const {
    return InRange(a) && InRange(b) && (masks_[a] & (1u << b)) != 0;
}

// Unknown indices fall back to layer 0 here and in GetMaskBits, whereas Meets answers false for
// them.
uint16_t CollisionLayers::GetCategoryBits(int32_t layer) const {
    return static_cast<uint16_t>(1u << (InRange(layer) ? layer : 0));
}

uint16_t CollisionLayers::GetMaskBits(int32_t layer) const { return masks_[InRange(layer) ? layer : 0]; }

} // namespace platform
