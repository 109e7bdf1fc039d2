/*
 * Turns device and scripted input into readings that stay fixed for a frame. Feeds store raw state
 * at once, and presses also set a latch, so a press released before the next sample is not lost.
 * BeginFrame then combines the sources of each bound name, computes the press and release edges
 * and clears the latches; the getters only return what it stored. Bindings and readings are
 * separate maps that must hold the same names, which Rebuild ensures.
 */
#include "platform/runtime/InputMap.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Input.h"
#include "platform/runtime/InputRecorder.h"

namespace platform {

namespace {

// Of several sources the one pushed furthest wins, so a resting stick cannot cancel a held key.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// The 2D counterpart of Stronger; on equal lengths the first argument stays.
Vector2 Longer(Vector2 a, Vector2 b) { return b.Magnitude() > a.Magnitude() ? b : a; }

// Shortens long vectors but leaves short ones alone, so partial tilt survives: (1, 1) becomes
// about (0.71, 0.71), while (0.5, 0) is unchanged.
Vector2 AtMostUnit(Vector2 v) {
    const float m = v.Magnitude();
    return m > 1.0f ? v / m : v;
}

// The left and lower edges belong to the area, the right and upper ones do not: {10, 20, 30, 40}
// accepts x from 10 to just below 40 and y from 20 to just below 60.
bool Inside(const float area[4], Vector2 p) {
    if (area[2] <= 0.0f || area[3] <= 0.0f) {
        return true;
    }
    return p.x >= area[0] && p.x < area[0] + area[2] && p.y >= area[1] && p.y < area[1] + area[3];
}

} // namespace

InputMap::InputMap() { SetBindings(InputBindings::Defaults()); }

void InputMap::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    Rebuild();
}

// BeginFrame looks up each state name in the bindings with at(), which throws on a missing name,
// so this must run after every change of `bindings_`. Axes restart at 0 until the next sample.
void InputMap::Rebuild() {
    // Keeps the state of names both maps have, so a held button does not go down again at a scene load.
    std::map<std::string, ButtonState> buttons;
    for (const auto& [name, sources] : bindings_.buttons) {
        auto it = buttons_.find(name);
        buttons[name] = it == buttons_.end() ? ButtonState{} : it->second;
    }
    buttons_ = std::move(buttons);
    std::map<std::string, float> axes;
    for (const auto& [name, sources] : bindings_.axes) {
        axes[name] = 0.0f;
    }
    axes_ = std::move(axes);
    std::map<std::string, Vector2> axes2D;
    for (const auto& [name, binding] : bindings_.axes2D) {
        axes2D[name] = {};
    }
    axes2D_ = std::move(axes2D);
}

void InputMap::SetControllerButton(int32_t controller, int32_t button, bool down) {
    // The bound matches the arrays in Controller and the length of ControllerButtonNames(); a code
    // outside it is neither recorded nor stored.
    if (button < 0 || button >= 15) {
        return;
    }
    if (recorder_) {
        recorder_->Write("pad " + std::to_string(controller) + " " + ControllerButtonNames()[static_cast<size_t>(button)] +
                         (down ? " down" : " up"));
    }
    // The first feed from an id creates its entry, with all buttons up and all axes at 0.
    Controller& c = controllers_[controller];
    c.buttons[static_cast<size_t>(button)] = down;
    // Only a press sets the latch and a release leaves it, so down and up between two samples
    // still read as held once.
    if (down) {
        c.latched[static_cast<size_t>(button)] = true;
    }
}

void InputMap::SetControllerAxis(int32_t controller, int32_t axis, float value) {
    // NaN has to be refused here because clamp would pass it through, and it would then spoil
    // later comparisons.
    if (axis < 0 || axis >= 6 || !std::isfinite(value)) {
        return;
    }
    const float v = std::clamp(value, -1.0f, 1.0f);
    if (recorder_) {
        recorder_->Write("pad " + std::to_string(controller) + " " + ControllerAxisNames()[static_cast<size_t>(axis)] +
                         " " + InputRecorder::Number(v));
    }
    controllers_[controller].axes[static_cast<size_t>(axis)] = v;
}

void InputMap::RemoveController(int32_t controller) {
    if (recorder_) {
        recorder_->Write("pad " + std::to_string(controller) + " removed");
    }
    // Drops latches along with held buttons, so even a press not yet sampled is lost with the
    // controller.
    controllers_.erase(controller);
}

void InputMap::SetMouseButton(int32_t button, bool down) {
    if (button < 0 || button >= 3) {
        return;
    }
    if (recorder_) {
        recorder_->Write("mouse " + MouseButtonNames()[static_cast<size_t>(button)] + (down ? " down" : " up"));
    }
    mouse_[static_cast<size_t>(button)] = down;
    if (down) {
        mouseLatched_[static_cast<size_t>(button)] = true;
    }
}

void InputMap::SetPointer(Vector2 screen) {
    if (recorder_ && std::isfinite(screen.x) && std::isfinite(screen.y)) {
        recorder_->Pointer(screen);
    }
    MovePointer(screen);
}

void InputMap::MovePointer(Vector2 screen) {
    if (std::isfinite(screen.x) && std::isfinite(screen.y)) {
        pointerPosition_ = screen;
    }
}

void InputMap::Touch(TouchPhase phase, Vector2 screen) {
    if (recorder_ && std::isfinite(screen.x) && std::isfinite(screen.y)) {
        const char* word = phase == TouchPhase::Down ? "down" : phase == TouchPhase::Up ? "up" : "move";
        recorder_->Write(std::string("touch ") + word + " " + InputRecorder::Number(screen.x) + " " +
                         InputRecorder::Number(screen.y));
    }
    // Must come before the origin is taken below, since a touch's origin is the position stored
    // here.
    MovePointer(screen);
    if (phase == TouchPhase::Down) {
        touching_ = true;
        touchLatched_ = true;
        touchOrigin_ = pointerPosition_;
    } else if (phase == TouchPhase::Up) {
        // The latch and the origin stay, so a quick tap or flick still counts in the next sample,
        // with its drag measured to the point of release.
        touching_ = false;
    }
}

void InputMap::PressButton(const std::string& name) {
    if (recorder_) {
        recorder_->Write("press " + name);
    }
    scriptHeld_.insert(name);
    scriptLatched_.insert(name);
}

void InputMap::ReleaseButton(const std::string& name) {
    if (recorder_) {
        recorder_->Write("release " + name);
    }
    scriptHeld_.erase(name);
}

void InputMap::SetAxis(const std::string& name, float value) {
    if (std::isfinite(value)) {
        // The value competes with the devices by magnitude in BeginFrame, which is why a stored 0
        // leaves them in control.
        scriptAxes_[name] = std::clamp(value, -1.0f, 1.0f);
        if (recorder_) {
            recorder_->Write("axis " + name + " " + InputRecorder::Number(scriptAxes_[name]));
        }
    }
}

void InputMap::SetAxis2D(const std::string& name, Vector2 value) {
    if (std::isfinite(value.x) && std::isfinite(value.y)) {
        // Limits each component separately; BeginFrame later limits the length, so (1, 1) is
        // stored as it is but read as a unit vector.
        scriptAxes2D_[name] = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
        if (recorder_) {
            recorder_->Write("axis " + name + " " + InputRecorder::Number(scriptAxes2D_[name].x) + " " +
                             InputRecorder::Number(scriptAxes2D_[name].y));
        }
    }
}

bool InputMap::SourceHeld(const ButtonSource& s, const Input& keys) const {
    switch (s.device) {
    case ButtonSource::Device::Key:
        // A key pressed and released since the last frame still counts for one frame.
        return keys.GetKey(s.key) || keys.GetKeyDown(s.key);
    case ButtonSource::Device::ControllerButton:
        // Any connected controller can hold the button; the source does not name a particular one.
        return std::any_of(controllers_.begin(), controllers_.end(), [&s](const auto& c) {
            const auto i = static_cast<size_t>(s.code);
            return c.second.buttons[i] || c.second.latched[i];
        });
    case ButtonSource::Device::MouseButton:
        return mouse_[static_cast<size_t>(s.code)] || mouseLatched_[static_cast<size_t>(s.code)];
    case ButtonSource::Device::Pointer:
        break;
    }
    // The pointer counts as held through the left mouse button or the touch, whichever is active
    // or latched.
    return mouse_[0] || mouseLatched_[0] || touching_ || touchLatched_;
}

// Takes the furthest-pushed value among all controllers, then rescales what lies beyond the dead
// zone so that output starts from 0 without a jump. With a dead zone of 0.2, -0.6 gives (0.6 -
// 0.2) / 0.8 = 0.5, and copysign restores the sign: -0.5.
float InputMap::StickValue(int32_t axis) const {
    float v = 0.0f;
    for (const auto& [id, c] : controllers_) {
        v = Stronger(v, c.axes[static_cast<size_t>(axis)]);
    }
    // The upper limit of 0.99 keeps the divisor below from reaching zero.
    const float dz = std::clamp(bindings_.deadZone, 0.0f, 0.99f);
    const float m = std::fabs(v);
    if (m <= dz) {
        return 0.0f;
    }
    return std::copysign(std::min((m - dz) / (1.0f - dz), 1.0f), v);
}

// The order matters: 2D axes read the 1D values just computed, and latches are cleared only after
// every reader has used them. A key tapped and released is seen only while `keys` still has it in
// its went-down set.
void InputMap::BeginFrame(const Input& keys) {
    for (auto& [name, state] : buttons_) {
        bool held = scriptHeld_.count(name) || scriptLatched_.count(name);
        for (const ButtonSource& s : bindings_.buttons.at(name)) {
            held = held || SourceHeld(s, keys);
        }
        // Edges come from comparing with the previous sample, so a second call in one frame would
        // wipe the down and up flags.
        state.Next(held);
    }
    for (auto& [name, value] : axes_) {
        float v = 0.0f;
        for (const AxisSource& a : bindings_.axes.at(name)) {
            if (a.kind == AxisSource::Kind::Buttons) {
                // Opposite keys held together cancel to 0, but another source of the same axis can
                // still win.
                const float pushed = (SourceHeld(a.positive, keys) ? 1.0f : 0.0f) -
                                     (SourceHeld(a.negative, keys) ? 1.0f : 0.0f);
                v = Stronger(v, pushed);
            } else {
                const float stick = StickValue(a.axis);
                v = Stronger(v, a.invert ? -stick : stick);
            }
        }
        if (auto it = scriptAxes_.find(name); it != scriptAxes_.end()) {
            v = Stronger(v, it->second);
        }
        value = v;
    }
    const bool touchNow = touching_ || touchLatched_;
    for (auto& [name, value] : axes2D_) {
        const Axis2DBinding& b = bindings_.axes2D.at(name);
        // An empty or unknown axis name reads 0, so a binding may use one component or touch
        // alone.
        Vector2 v{GetAxis(b.x), GetAxis(b.y)};
        if (b.touch && touchNow && b.touchRadius > 0.0f && Inside(b.touchArea, touchOrigin_)) {
            // With a radius of 32, a drag of 16 pixels to the right gives (0.5, 0), and one of 64
            // is cut to (1, 0).
            v = Longer(v, AtMostUnit((pointerPosition_ - touchOrigin_) / b.touchRadius));
        }
        if (auto it = scriptAxes2D_.find(name); it != scriptAxes2D_.end()) {
            v = Longer(v, it->second);
        }
        value = AtMostUnit(v);
    }
    pointer_.Next(mouse_[0] || mouseLatched_[0] || touchNow);
    pointerSampled_ = pointerPosition_;

    // Only the latches go; buttons, mouse and touch that are still down keep their own flags and
    // read as held next frame.
    scriptLatched_.clear();
    mouseLatched_ = {};
    touchLatched_ = false;
    for (auto& [id, c] : controllers_) {
        c.latched = {};
    }
}

bool InputMap::GetButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool InputMap::GetButtonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool InputMap::GetButtonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

float InputMap::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

Vector2 InputMap::GetAxis2D(const std::string& name) const {
    auto it = axes2D_.find(name);
    return it == axes2D_.end() ? Vector2{} : it->second;
}

} // namespace platform
