#pragma once
/// The declarative form of an input map: named buttons and axes and what drives them (keys, game-controller
/// buttons and sticks, mouse buttons, the pointer, a touch drag). Scene files give it under "input"
/// (docs/input.md); Defaults() holds when no scene did. InputMap turns it into per-frame values.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace platform {

/// One thing that can hold a button down.
struct ButtonSource {
    enum class Device : uint8_t { Key, ControllerButton, MouseButton, Pointer };
    Device device = Device::Key;
    std::string key;   ///< Device::Key: an Input key name, normalised
    int32_t code = 0;  ///< ControllerButton: index into ControllerButtonNames(); MouseButton: into MouseButtonNames()

    /// The file form: "key:space", "controller:south", "mouse:left", "pointer".
    std::string Text() const;
};

/// One thing that drives an axis, giving -1 to 1.
struct AxisSource {
    enum class Kind : uint8_t { Buttons, ControllerAxis };
    Kind kind = Kind::Buttons;
    ButtonSource negative;  ///< Buttons: held gives -1
    ButtonSource positive;  ///< Buttons: held gives +1 (both held: 0)
    int32_t axis = 0;       ///< ControllerAxis: index into ControllerAxisNames()
    bool invert = false;    ///< ControllerAxis: the value's sign flipped ("-controller:left y")
};

/// A 2D axis: two axes of the map as x and y, and optionally a touch drag (the virtual stick).
struct Axis2DBinding {
    std::string x;  ///< name of an axis of the map, or empty
    std::string y;
    bool touch = false;         ///< a touch that starts inside `touchArea` drives it by its drag
    float touchRadius = 32.0f;  ///< screen pixels of drag that give full deflection
    /// Where a drag may start, in screen pixels (x, y of the lower left corner, width, height); a width or
    /// height of 0 or less: anywhere.
    float touchArea[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct InputBindings {
    std::map<std::string, std::vector<ButtonSource>> buttons;
    std::map<std::string, std::vector<AxisSource>> axes;
    std::map<std::string, Axis2DBinding> axes2D;
    /// Stick values of smaller magnitude read 0; the rest is rescaled to reach 1 at full tilt.
    float deadZone = 0.2f;

    /// "fire" = space, z, controller south; "horizontal" / "vertical" = arrows, WASD, the left stick;
    /// "move" = (horizontal, vertical) and a touch drag of 32 pixels anywhere on the screen.
    static InputBindings Defaults();

    std::vector<std::string> ButtonNames() const;
    /// Names of the 1D axes, then the 2D ones.
    std::vector<std::string> AxisNames() const;
};

/// Game-controller buttons in the order of their codes: "south", "east", "west", "north", "back", "guide",
/// "start", "left stick", "right stick", "left shoulder", "right shoulder", "dpad up", "dpad down",
/// "dpad left", "dpad right".
const std::vector<std::string>& ControllerButtonNames();
/// Game-controller axes in the order of their codes: "left x", "left y", "right x", "right y",
/// "left trigger", "right trigger". Sticks give -1 to 1 with y growing downward, triggers 0 to 1.
const std::vector<std::string>& ControllerAxisNames();
/// "left", "middle", "right".
const std::vector<std::string>& MouseButtonNames();

/// Reads a button source from its file form; on failure returns the problem (with a hint) and leaves `out`.
std::string ParseButtonSource(const std::string& text, ButtonSource& out);
/// Reads "controller:left x" or "-controller:left y"; on failure returns the problem.
std::string ParseControllerAxis(const std::string& text, AxisSource& out);

} // namespace platform
