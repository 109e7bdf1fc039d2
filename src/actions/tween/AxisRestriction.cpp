/*
 * Turns an axis choice into a string literal, which callers must not free.
 */
#include "actions/tween/AxisRestriction.h"

namespace game {

const char* AxisRestrictionText(AxisRestriction axis) {
    switch (axis) {
    case AxisRestriction::none:
        return "";
    case AxisRestriction::x:
        return "x";
    case AxisRestriction::y:
        return "y";
    case AxisRestriction::z:
        return "z";
    case AxisRestriction::xy:
        return "xy";
    case AxisRestriction::xz:
        return "xz";
    case AxisRestriction::yz:
        return "yz";
    }
    // Having no default case lets compilers warn about an enumerator left out above.
    return "";
}

} // namespace game
