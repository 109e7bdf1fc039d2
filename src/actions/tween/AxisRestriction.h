#pragma once
/// Limits the turning of a move step to one axis; each value stands for the text the per-frame update
/// package reads under "axis" (only "x", "y" and "z" restrict).

#include <cstdint>

namespace game {

enum class AxisRestriction : int32_t { none = 0, x = 1, y = 2, z = 3, xy = 4, xz = 5, yz = 6 };

/// "" for none (and for values outside the enumeration), otherwise the value's name.
const char* AxisRestrictionText(AxisRestriction axis);

} // namespace game
