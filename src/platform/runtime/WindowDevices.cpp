// The device side of the window's event routing: game controllers, the mouse and touches into the input map.
#include <SDL.h>

#include <algorithm>

#include "platform/runtime/InputMap.h"
#include "platform/runtime/Window.h"
#include "platform/runtime/WindowScale.h"

namespace platform {

namespace {

// In the order of ControllerButtonNames() and ControllerAxisNames().
constexpr SDL_GameControllerButton kButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
constexpr SDL_GameControllerAxis kAxes[] = {SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
                                            SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY,
                                            SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

// The code is the position in kButtons, so A gives 0 and DPAD_RIGHT gives 14. A button that is not
// in the table gives -1, which RouteDeviceEvent passes on to the map as it is.
int32_t ButtonCode(uint8_t sdlButton) {
    const auto* it = std::find(std::begin(kButtons), std::end(kButtons), static_cast<SDL_GameControllerButton>(sdlButton));
    return it == std::end(kButtons) ? -1 : static_cast<int32_t>(it - std::begin(kButtons));
}

int32_t AxisCode(uint8_t sdlAxis) {
    const auto* it = std::find(std::begin(kAxes), std::end(kAxes), static_cast<SDL_GameControllerAxis>(sdlAxis));
    return it == std::end(kAxes) ? -1 : static_cast<int32_t>(it - std::begin(kAxes));
}

// SDL numbers the left, middle and right buttons from 1, while the codes here start at 0; side
// buttons give -1.
int32_t MouseCode(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_MIDDLE:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    default:
        return -1;
    }
}

// A window position (in window coordinates) as a point of the shown frame: over the view Present draws
// into, y upward, clamped to the frame.
Vector2 ToScreen(SDL_Window* window, SDL_Renderer* renderer, int32_t frameW, int32_t frameH, int32_t scale, float x,
                 float y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // A window without area would mean a division by zero below, so its points read as the origin.
    if (ww <= 0 || wh <= 0) {
        return {0.0f, 0.0f};
    }
    // Output pixels may be finer than window coordinates (high-density displays).
    const float px = x * static_cast<float>(ow) / static_cast<float>(ww);
    const float py = y * static_cast<float>(oh) / static_cast<float>(wh);
    // With an 800 x 600 window over 1600 x 1200 output pixels, (400, 300) becomes (800, 600). A
    // 320 x 180 frame at scale 5 then starts at y 150 and is 900 high, so the result is (160, 90),
    // the middle of the frame.
    return FramePointAt(FitWindowView(frameW, frameH, ow, oh, scale), frameW, frameH, px, py);
}

} // namespace

void Window::AttachInputMap(InputMap& map) {
    devices_ = &map;
    // Controllers plugged in already arrive as "added" events on the next poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // Not fatal: devices_ is already set, so mouse and touch events are still routed.
        SDL_Log("no game controllers: %s", SDL_GetError());
    }
    sdlStarted_ = true;
}

// Each map entry holds one open SDL reference, which is given back here; the map is cleared so
// that no closed handle stays behind.
void Window::CloseControllers() {
    for (auto& [id, controller] : controllers_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    }
    controllers_.clear();
}

// Turns one SDL event into calls on the attached map, and does nothing before AttachInputMap.
// Pointer positions go through the `screen` lambda, which reads the texture size and scale at that
// moment, so a change of either counts from the next event on.
void Window::RouteDeviceEvent(const SDL_Event& e) {
    if (!devices_) {
        return;
    }
    InputMap& map = *devices_;
    auto screen = [this](float x, float y) {
        return ToScreen(static_cast<SDL_Window*>(window_), static_cast<SDL_Renderer*>(renderer_), textureWidth_,
                        textureHeight_, scale_, x, y);
    };
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            // An added event carries a device index, but the removed, button and axis events carry
            // an instance id, so controllers_ is keyed by the id asked from the opened controller.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (controllers_.count(id)) {
                SDL_GameControllerClose(c);  // opened twice: SDL counts references
            } else {
                controllers_[id] = c;
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
        }
        // Runs also for an id that has no entry in controllers_, so the input map hears of such
        // removals too.
        map.RemoveController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        map.SetControllerButton(e.cbutton.which, ButtonCode(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // SDL axis values run from -32768 to 32767: 32767 becomes exactly 1, and -32768 lands a
        // hair below -1.
        map.SetControllerAxis(e.caxis.which, AxisCode(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.0f);
        break;
    case SDL_MOUSEMOTION:
        // Touches arrive as touches too; their mouse copies would count twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            map.SetPointer(screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            // The pointer moves first, so that the map already has the click's position when the
            // button changes, even without a motion event before it.
            map.SetPointer(screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            map.SetMouseButton(MouseCode(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; others are ignored.
        if (e.type == SDL_FINGERDOWN && touchFinger_ < 0) {
            touchFinger_ = e.tfinger.fingerId;
        } else if (e.tfinger.fingerId != touchFinger_) {
            // Say finger 7 is the pointer and 8 comes down: 8 is dropped here. After 7 lifts, 8
            // does not match -1 either, so its moves stay ignored.
            break;
        }
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
        // Finger positions come as fractions of the window, while `screen` wants window
        // coordinates: 0.5 of an 800 wide window is 400.
        const Vector2 at = screen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        const InputMap::TouchPhase phase = e.type == SDL_FINGERDOWN   ? InputMap::TouchPhase::Down
                                           : e.type == SDL_FINGERUP ? InputMap::TouchPhase::Up
                                                                    : InputMap::TouchPhase::Move;
        map.Touch(phase, at);
        if (phase == InputMap::TouchPhase::Up) {
            touchFinger_ = -1;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
