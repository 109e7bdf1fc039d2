#pragma once
/// A line or block of user-interface text on its scene object. It holds what to show; scene dumps show it.

#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class UIText : public Behaviour {
public:
    std::string text;
    Color color = Color::White();
    int32_t fontSize = 14;  ///< in screen pixels
};

} // namespace platform
