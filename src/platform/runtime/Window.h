#pragma once
/// A desktop window (SDL2) that shows the engine's final frame image enlarged by a whole factor and
/// letterboxed (WindowScale.h), feeds keyboard presses into Input, and paces frames to a rate. Headless
/// runs never create one.
///
/// Window keys, which the game does not see: F11 and Alt+Enter toggle fullscreen (handled here); P, period
/// and F5 are queued as commands for the runner (pause, single step, reload).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Status.h"

union SDL_Event;

namespace platform {

class Image;
class Input;
class InputMap;

enum class WindowCommand { TogglePause, Step, Reload };

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a resizable window for a `width` x `height` frame, at `scale` times its size, or (scale 0) at
    /// the largest whole factor that fits the desktop. Fails with the reason; then NoUsableDisplay tells
    /// whether it was for want of a real video driver.
    [[nodiscard]] Status Open(const std::string& title, int32_t width, int32_t height, int32_t scale = 0);
    /// True after Open failed because no video driver started, or only an offscreen or dummy one did.
    bool NoUsableDisplay() const { return noUsableDisplay_; }
    /// The video driver Open started ("x11", "wayland", ...), empty before.
    const std::string& GetVideoDriver() const { return videoDriver_; }

    /// Handles pending events: key presses and releases go to `input`, window keys are handled or queued.
    /// Returns false once the window was closed or Escape went down.
    bool PollEvents(Input& input);
    /// Window commands queued since the last call, in the order their keys went down.
    std::vector<WindowCommand> TakeCommands();
    void ToggleFullscreen();
    /// True once after the drawable area changed size (a resize, fullscreen on or off).
    bool TakeResized() { return std::exchange(resized_, false); }
    bool IsFullscreen() const { return fullscreen_; }
    /// Shows `frame` at the requested whole factor when it fits, else the largest that fits.
    void Present(const Image& frame);
    /// Size of the drawable area in pixels.
    void GetOutputSize(int32_t& width, int32_t& height) const;
    /// Waits until 1 / fps seconds have passed since the previous call (fps below 1 counts as 60). Returns
    /// the seconds since the previous call, waiting included.
    float Pace(int fps);

    /// The engine's key name for an SDL key code, or an empty string when Input has no name for it.
    static std::string KeyName(int32_t sdlKeycode);
    /// True for video drivers that show nothing on a screen.
    static bool IsHeadlessDriver(const std::string& driver) { return driver == "dummy" || driver == "offscreen"; }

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
    int32_t scale_ = 0;
    uint64_t lastTick_ = 0;
    bool sdlStarted_ = false;
    bool noUsableDisplay_ = false;
    bool fullscreen_ = false;
    bool resized_ = false;
    std::string videoDriver_;
    std::vector<WindowCommand> commands_;
};

} // namespace platform
