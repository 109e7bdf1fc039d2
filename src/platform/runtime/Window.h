#pragma once
/// A desktop window (SDL2) that shows the engine's final frame image, scaled to fit with its aspect kept,
/// feeds keyboard presses into Input, and paces frames to a rate. Headless runs never create one.

#include <cstdint>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class Image;
class Input;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a resizable window of about the given size (shrunk to fit the desktop); fails with the reason.
    Status Open(const std::string& title, int32_t width, int32_t height);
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

private:
    void* window_ = nullptr;    // SDL_Window
    void* renderer_ = nullptr;  // SDL_Renderer
    void* texture_ = nullptr;   // SDL_Texture
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint64_t lastTick_ = 0;
    bool sdlStarted_ = false;
};

} // namespace platform
