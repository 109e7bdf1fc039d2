#pragma once
/// The gameplay input map, owned by the engine: named buttons and axes and the pointer, sampled once at the
/// start of every frame from the devices (keys through Input, game controllers, mouse, one touch) and from
/// scripted presses, so that every reader sees the same values for the whole frame.
///
/// Feeds (window events, input scripts, tests) may come at any time between frames; a press and release
/// between two samples still counts as one frame held. Unknown names read as not pressed and 0.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/runtime/InputBindings.h"
#include "platform/scene/SceneFwd.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Input;
class InputRecorder;

class InputMap {
public:
    enum class TouchPhase : uint8_t { Down, Move, Up };

    InputMap();

    /// Replaces the bindings; what is held stays held, readings change from the next sample on.
    void SetBindings(InputBindings bindings);
    const InputBindings& GetBindings() const { return bindings_; }

    /// Device feeds. Controllers are told apart by `controller` (a device id); a removed one lets go.
    void SetControllerButton(int32_t controller, int32_t button, bool down);
    /// -1 to 1 (triggers 0 to 1), as the device reports it.
    void SetControllerAxis(int32_t controller, int32_t axis, float value);
    void RemoveController(int32_t controller);
    void SetMouseButton(int32_t button, bool down);
    /// The pointer's screen position in pixels, origin at the lower left corner of the display.
    void SetPointer(Vector2 screen);
    /// The one touch: it is the pointer (held while it lasts), and its drag drives touch sticks.
    void Touch(TouchPhase phase, Vector2 screen);

    /// Scripted feeds by map name: a button held until released; an axis value kept until changed (0 gives
    /// the devices back). A 2D axis takes both components.
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    void SetAxis(const std::string& name, float value);
    void SetAxis2D(const std::string& name, Vector2 value);

    /// Every feed above is also written to `recorder` as an input-script command (nullptr: none).
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    /// Samples every button and axis; the engine calls this at the start of each frame.
    void BeginFrame(const Input& keys);

    bool HasButton(const std::string& name) const { return buttons_.count(name) != 0; }
    bool HasAxis(const std::string& name) const { return axes_.count(name) != 0; }
    bool HasAxis2D(const std::string& name) const { return axes2D_.count(name) != 0; }
    /// Held in this frame.
    bool GetButton(const std::string& name) const;
    /// Went down / up in this frame.
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    /// -1 to 1.
    float GetAxis(const std::string& name) const;
    /// Each component -1 to 1, the length at most 1 (a diagonal of keys gives a unit vector).
    Vector2 GetAxis2D(const std::string& name) const;

    /// Screen pixels, origin at the lower left corner.
    Vector2 GetPointerPosition() const { return pointerSampled_; }
    bool GetPointer() const { return pointer_.held; }
    bool GetPointerDown() const { return pointer_.down; }
    bool GetPointerUp() const { return pointer_.up; }

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        void Next(bool now) {
            down = now && !held;
            up = !now && held;
            held = now;
        }
    };
    struct Controller {
        std::array<bool, 15> buttons{};
        std::array<bool, 15> latched{};
        std::array<float, 6> axes{};
    };

    void MovePointer(Vector2 screen);
    bool SourceHeld(const ButtonSource& s, const Input& keys) const;
    float StickValue(int32_t axis) const;
    void Rebuild();

    InputBindings bindings_;
    std::map<int32_t, Controller> controllers_;
    std::array<bool, 3> mouse_{};
    std::array<bool, 3> mouseLatched_{};
    Vector2 pointerPosition_;
    bool touching_ = false;
    bool touchLatched_ = false;
    Vector2 touchOrigin_;
    std::set<std::string> scriptHeld_;
    std::set<std::string> scriptLatched_;
    std::map<std::string, float> scriptAxes_;
    std::map<std::string, Vector2> scriptAxes2D_;

    std::map<std::string, ButtonState> buttons_;
    std::map<std::string, float> axes_;
    std::map<std::string, Vector2> axes2D_;
    ButtonState pointer_;
    Vector2 pointerSampled_;
    InputRecorder* recorder_ = nullptr;
};

/// The input map a scene file gave (its "input" key); the engine installs it when the scene becomes
/// current. Scenes without the key carry none and keep the map in force.
class SceneInputMap : public SceneSystem {
public:
    explicit SceneInputMap(Scene&) {}
    InputBindings bindings;
};

} // namespace platform
