/*
 * Translates between the text form of input sources and the structs that hold them, and supplies
 * the default map. Keys are stored by normalised name, while controller and mouse parts become
 * indexes into the name tables here, so a table's order is part of its meaning. The two parsers
 * return an empty string on success and a message otherwise, and they assign the output only on
 * success.
 */
#include "platform/runtime/InputBindings.h"

#include <algorithm>

#include "platform/math/NearestName.h"
#include "platform/runtime/Input.h"

namespace platform {

namespace {

// Compares exactly, so controller and mouse names are case-sensitive, unlike key names. Gives -1
// when the name is absent.
int32_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

// Does not normalise or check the name, so callers must pass it in the form that Input::Normalize
// gives.
ButtonSource Key(const char* name) { return {ButtonSource::Device::Key, name, 0}; }

AxisSource KeyPair(const char* negative, const char* positive) {
    AxisSource a;
    a.kind = AxisSource::Kind::Buttons;
    a.negative = Key(negative);
    a.positive = Key(positive);
    return a;
}

AxisSource Stick(int32_t axis, bool invert) {
    AxisSource a;
    a.kind = AxisSource::Kind::ControllerAxis;
    a.axis = axis;
    a.invert = invert;
    return a;
}

} // namespace

// The position in this list is the button code that InputMap uses to index its 15-element arrays,
// so length and order must stay in step with them.
const std::vector<std::string>& ControllerButtonNames() {
    static const std::vector<std::string> names = {
        "south",         "east",           "west",    "north",     "back",      "guide",     "start", "left stick",
        "right stick",   "left shoulder",  "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right"};
    return names;
}

const std::vector<std::string>& ControllerAxisNames() {
    static const std::vector<std::string> names = {"left x", "left y", "right x", "right y", "left trigger",
                                                   "right trigger"};
    return names;
}

const std::vector<std::string>& MouseButtonNames() {
    static const std::vector<std::string> names = {"left", "middle", "right"};
    return names;
}

// Relies on `code` being a valid index for the device, as ParseButtonSource guarantees; the table
// lookups do not check it.
std::string ButtonSource::Text() const {
    switch (device) {
    case Device::Key:
        return "key:" + key;
    case Device::ControllerButton:
        return "controller:" + ControllerButtonNames()[static_cast<size_t>(code)];
    case Device::MouseButton:
        return "mouse:" + MouseButtonNames()[static_cast<size_t>(code)];
    case Device::Pointer:
        break;
    }
    return "pointer";
}

std::string ParseButtonSource(const std::string& text, ButtonSource& out) {
    if (text == "pointer") {
        out = {ButtonSource::Device::Pointer, {}, 0};
        return {};
    }
    // Without a colon both parts stay empty, which matches no device and leads to the error at the
    // end. "controller:dpad up" splits into "controller" and "dpad up".
    const size_t colon = text.find(':');
    const std::string device = colon == std::string::npos ? std::string() : text.substr(0, colon);
    const std::string name = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (device == "key") {
        if (!Input::IsKnownKey(name)) {
            return "unknown key \"" + name + "\"" + DidYouMean(name, Input::KeyNames());
        }
        out = {ButtonSource::Device::Key, Input::Normalize(name), 0};
        return {};
    }
    if (device == "controller") {
        const int32_t i = IndexOf(ControllerButtonNames(), name);
        if (i < 0) {
            return "unknown controller button \"" + name + "\"" + DidYouMean(name, ControllerButtonNames());
        }
        out = {ButtonSource::Device::ControllerButton, {}, i};
        return {};
    }
    if (device == "mouse") {
        const int32_t i = IndexOf(MouseButtonNames(), name);
        if (i < 0) {
            return "unknown mouse button \"" + name + "\"" + DidYouMean(name, MouseButtonNames());
        }
        out = {ButtonSource::Device::MouseButton, {}, i};
        return {};
    }
    // A misspelt "pointer" usually has no colon and so an empty device part; the whole text is
    // therefore compared when the first lookup gives no hint.
    std::string hint = DidYouMean(device, {"key", "controller", "mouse"});
    if (hint.empty()) {
        hint = DidYouMean(text, {"pointer"});
    }
    return "unknown button source \"" + text + "\" (expected key:NAME, controller:NAME, mouse:NAME or pointer)" +
           hint;
}

std::string ParseControllerAxis(const std::string& text, AxisSource& out) {
    // For "-controller:left y", `invert` is true, the body is "controller:left y" and the name
    // "left y", which gives axis 1.
    const bool invert = !text.empty() && text[0] == '-';
    const std::string body = invert ? text.substr(1) : text;
    const std::string prefix = "controller:";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (body.rfind(prefix, 0) != 0) {
        return "unknown axis source \"" + text +
               "\" (expected \"controller:AXIS\", \"-controller:AXIS\" or {\"negative\": ..., \"positive\": ...})";
    }
    const std::string name = body.substr(prefix.size());
    const int32_t i = IndexOf(ControllerAxisNames(), name);
    if (i < 0) {
        return "unknown controller axis \"" + name + "\"" + DidYouMean(name, ControllerAxisNames());
    }
    out = Stick(i, invert);
    return {};
}

InputBindings InputBindings::Defaults() {
    InputBindings b;
    // Controller code 0 is "south", the first entry of ControllerButtonNames().
    b.buttons["fire"] = {Key("space"), Key("z"), {ButtonSource::Device::ControllerButton, {}, 0}};
    b.axes["horizontal"] = {KeyPair("left", "right"), KeyPair("a", "d"), Stick(0, false)};
    // The stick's y grows downward; the game's vertical grows upward, as the screen's y does.
    b.axes["vertical"] = {KeyPair("down", "up"), KeyPair("s", "w"), Stick(1, true)};
    Axis2DBinding move;
    // These are references by name to the two axes defined above; renaming one there without
    // changing it here would make that component read 0.
    move.x = "horizontal";
    move.y = "vertical";
    move.touch = true;
    b.axes2D["move"] = move;
    return b;
}

std::vector<std::string> InputBindings::ButtonNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sources] : buttons) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> InputBindings::AxisNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sources] : axes) {
        names.push_back(name);
    }
    // A name present in both maps appears twice in the result.
    for (const auto& [name, binding] : axes2D) {
        names.push_back(name);
    }
    return names;
}

} // namespace platform
