#pragma once
/// A desktop window (SDL2) that shows the engine's final frame image, scaled to fit with its aspect kept,
/// feeds keyboard presses into Input, and paces frames to a rate. Headless runs never create one.

#include <cstdint>
#include <map>
#include <string>

union SDL_Event;

namespace platform {

class Image;
class Input;
class InputMap;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a resizable window of about the given size (shrunk to fit the desktop). Returns an empty
    /// string on success, otherwise the reason.
    std::string Open(const std::string& title, int32_t width, int32_t height);
    /// Handles pending events: key presses and releases go to `input`. Returns false once the window was
    /// closed or Escape went down.
    bool PollEvents(Input& input);
    /// Shows `frame`.
    void Present(const Image& frame);
    /// Waits until 1 / fps seconds have passed since the previous call (fps below 1 counts as 60). Returns
    /// the seconds since the previous call, waiting included.
    float Pace(int fps);

    /// The engine's key name for an SDL key code, or an empty string when Input has no name for it.
    static std::string KeyName(int32_t sdlKeycode);

    /// From the next PollEvents on, game controllers (hot-plugged), mouse buttons and motion and the first
    /// touch also go to `map` (which must outlive the window). Keys keep going to Input only.
    void AttachInputMap(InputMap& map);

private:
    // WindowDevices.cpp: the device side of event routing.
    void RouteDeviceEvent(const SDL_Event& e);
    void CloseControllers();

    InputMap* devices_ = nullptr;
    std::map<int32_t, void*> controllers_;  // SDL_GameController by joystick instance id
    int64_t touchFinger_ = -1;              // the finger that is the pointer, -1 while none is down

    void* window_ = nullptr;    // SDL_Window
    void* renderer_ = nullptr;  // SDL_Renderer
    void* texture_ = nullptr;   // SDL_Texture
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint64_t lastTick_ = 0;
    bool sdlStarted_ = false;
};

} // namespace platform
