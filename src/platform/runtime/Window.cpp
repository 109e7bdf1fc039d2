/*
 * Shows frames in an SDL window and turns its events into game keys and window commands. Open
 * creates the window and renderer that the drawing methods need; without a renderer, Present does
 * nothing and GetOutputSize gives 0 by 0. PollEvents presses keys on Input directly but queues
 * window commands until TakeCommands collects them. Present scales the image into the current
 * output size, and Pace waits out the frame, measuring from the tick stored by Open or the
 * previous Pace.
 */
#include "platform/runtime/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/runtime/Image.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/WindowScale.h"

namespace platform {

// Takes things down in reverse order of creation, since the texture belongs to the renderer and
// the renderer to the window. Each handle is tested, so an Open that stopped halfway is cleaned up
// too.
Window::~Window() {
    CloseControllers();
    if (texture_) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
    }
    if (renderer_) {
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    }
    if (sdlStarted_) {
        SDL_Quit();  // also releases what SDL opened for the video system (D-Bus and the like)
    }
}

Status Window::Open(const std::string& title, int32_t width, int32_t height, int32_t scale) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Set for a missing or invisible display, but not when creating the window or renderer
        // fails, so a caller can tell the two apart.
        noUsableDisplay_ = true;
        return Status::Error(std::string("--window: no video driver could start (") + SDL_GetError() +
                             "); is a display available (DISPLAY or WAYLAND_DISPLAY)?");
    }
    // Set before the next checks, so the destructor shuts SDL down even when Open fails from here
    // on.
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    videoDriver_ = driver ? driver : "";
    if (IsHeadlessDriver(videoDriver_)) {
        noUsableDisplay_ = true;
        return Status::Error("--window: only the \"" + videoDriver_ +
                             "\" video driver is available, which shows nothing; run headless (without --window) or on a display");
    }
    scale_ = std::max(scale, 0);
    const int32_t frameW = std::max(width, 1);
    const int32_t frameH = std::max(height, 1);
    // Starting size, kept when the desktop's bounds are unknown: 320 by 180 at scale 3 asks for
    // 960 by 540, and scale 0 opens at the frame's own size.
    int32_t factor = scale_ >= 1 ? scale_ : 1;
    int32_t w = frameW * factor;
    int32_t h = frameH * factor;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Room for the window's frame and a panel: nine tenths of the desktop.
        const int32_t roomW = usable.w * 9 / 10;
        const int32_t roomH = usable.h * 9 / 10;
        const WindowView fit = FitWindowView(frameW, frameH, roomW, roomH, scale_);
        // A fixed scale that fits keeps the size computed above. The fitted size replaces it for
        // scale 0, or when the fit had to choose another scale.
        if (scale_ == 0 || fit.scale != scale_) {
            w = fit.width;
            h = fit.height;
        }
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        return Status::Error(std::string("cannot open a window: ") + SDL_GetError());
    }
    window_ = window;
    // Without flags SDL picks the driver; the software renderer is the fallback when that fails.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        return Status::Error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    renderer_ = renderer;
    // SDL reads this hint when a texture is created, so it has to be set before the first Present.
    // It keeps enlarged pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetWindowMinimumSize(window, 1, 1);
    // Gives the first Pace a starting point; otherwise its elapsed time would not count from the
    // opening of the window.
    lastTick_ = SDL_GetPerformanceCounter();
    return Status::Ok();
}

// Returns an empty string for a key that SDL cannot name or Input does not know, and PollEvents
// ignores such keys.
std::string Window::KeyName(int32_t sdlKeycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    if (!name || !*name) {
        return {};
    }
    const std::string n = Input::Normalize(name);
    return Input::IsKnownKey(n) ? n : std::string();
}

// Drains the whole queue even after a request to close, so releases that come later in it still
// reach input. False means the window should close.
bool Window::PollEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        RouteDeviceEvent(e);
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized_ = true;
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            // Auto-repeat was filtered out above, so holding P toggles the pause once.
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            // Not part of the chain below, so Escape also goes on to the game if Input knows the
            // key.
            if (key == SDLK_ESCAPE) {
                open = false;
            }
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                ToggleFullscreen();
            } else if (key == SDLK_p) {
                commands_.push_back(WindowCommand::TogglePause);
            } else if (key == SDLK_PERIOD) {
                commands_.push_back(WindowCommand::Step);
            } else if (key == SDLK_F5) {
                commands_.push_back(WindowCommand::Reload);
            } else if (const std::string name = KeyName(key); !name.empty()) {
                input.PressKey(name);
            }
        } else if (e.type == SDL_KEYUP) {
            const SDL_Keycode key = e.key.keysym.sym;
            // These keys never reached input as presses, so their releases are held back as well.
            if (key == SDLK_F11 || key == SDLK_p || key == SDLK_PERIOD || key == SDLK_F5) {
                continue;
            }
            if (const std::string name = KeyName(key); !name.empty()) {
                input.ReleaseKey(name);
            }
        }
    }
    return open;
}

std::vector<WindowCommand> Window::TakeCommands() {
    std::vector<WindowCommand> taken;
    // The swap leaves the queue empty, so each command is handed out once.
    taken.swap(commands_);
    return taken;
}

void Window::ToggleFullscreen() {
    auto* window = static_cast<SDL_Window*>(window_);
    if (!window) {
        return;
    }
    // Desktop fullscreen keeps the desktop's mode: no mode switch, and the whole-factor fit still applies.
    if (SDL_SetWindowFullscreen(window, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        fullscreen_ = !fullscreen_;
    }
}

void Window::GetOutputSize(int32_t& width, int32_t& height) const {
    int w = 0;
    int h = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &w, &h);
    }
    width = w;
    height = h;
}

void Window::Present(const Image& frame) {
    auto* renderer = static_cast<SDL_Renderer*>(renderer_);
    if (!renderer || frame.GetWidth() <= 0 || frame.GetHeight() <= 0) {
        return;
    }
    // The texture is reused while the frame size stays the same and rebuilt when it changes.
    if (!texture_ || textureWidth_ != frame.GetWidth() || textureHeight_ != frame.GetHeight()) {
        if (texture_) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        }
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.GetWidth(),
                                     frame.GetHeight());
        textureWidth_ = frame.GetWidth();
        textureHeight_ = frame.GetHeight();
        // The null texture_ makes the next Present try again.
        if (!texture_) {
            return;
        }
    }
    auto* texture = static_cast<SDL_Texture*>(texture_);
    // The pitch is four bytes per RGBA pixel, 1280 for a width of 320, so the image's rows must
    // follow each other without padding.
    SDL_UpdateTexture(texture, nullptr, frame.Data(), frame.GetWidth() * 4);
    int32_t outW = 0;
    int32_t outH = 0;
    GetOutputSize(outW, outH);
    // Worked out for each frame from the current output size, so the picture follows a resize at
    // once.
    const WindowView view = FitWindowView(frame.GetWidth(), frame.GetHeight(), outW, outH, scale_);
    const SDL_Rect dst{view.x, view.y, view.width, view.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Paints the area around the picture black; the copy covers only dst.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

// Returns the seconds since the previous call, waiting included. A rate below 1, such as the
// unpaced -1 of Time, is paced at 60.
float Window::Pace(int fps) {
    const int rate = fps >= 1 ? fps : 60;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = frequency / static_cast<uint64_t>(rate);
    uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t due = lastTick_ + frameTicks;
    if (now < due) {
        const uint64_t waitMs = (due - now) * 1000 / frequency;
        if (waitMs > 1) {
            // Sleeps one millisecond short because SDL_Delay can overrun, and the loop below spins
            // away the rest: with 10 ms left it sleeps 9.
            SDL_Delay(static_cast<Uint32>(waitMs - 1));
        }
        while ((now = SDL_GetPerformanceCounter()) < due) {
        }
    }
    const float elapsed = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(frequency));
    // Counts from the actual time and not from due, so a late frame is not made up for by shorter
    // ones after it.
    lastTick_ = now;
    return elapsed;
}

} // namespace platform
