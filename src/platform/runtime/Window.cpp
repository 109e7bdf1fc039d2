#include "platform/runtime/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/Image.h"
#include "platform/runtime/Input.h"

namespace platform {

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

std::string Window::Open(const std::string& title, int32_t width, int32_t height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("cannot start the video system: ") + SDL_GetError();
    }
    sdlStarted_ = true;
    int32_t w = std::max(width, 1);
    int32_t h = std::max(height, 1);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Keep the aspect while shrinking a window larger than the desktop.
        const float fit = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(w),
                                    0.9f * static_cast<float>(usable.h) / static_cast<float>(h)});
        w = std::max(1, static_cast<int32_t>(static_cast<float>(w) * fit));
        h = std::max(1, static_cast<int32_t>(static_cast<float>(h) * fit));
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    window_ = window;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        return std::string("cannot create a renderer: ") + SDL_GetError();
    }
    renderer_ = renderer;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    lastTick_ = SDL_GetPerformanceCounter();
    return {};
}

std::string Window::KeyName(int32_t sdlKeycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    if (!name || !*name) {
        return {};
    }
    const std::string n = Input::Normalize(name);
    return Input::IsKnownKey(n) ? n : std::string();
}

bool Window::PollEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        RouteDeviceEvent(e);
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                open = false;
            }
            if (const std::string name = KeyName(e.key.keysym.sym); !name.empty()) {
                input.PressKey(name);
            }
        } else if (e.type == SDL_KEYUP) {
            if (const std::string name = KeyName(e.key.keysym.sym); !name.empty()) {
                input.ReleaseKey(name);
            }
        }
    }
    return open;
}

void Window::Present(const Image& frame) {
    auto* renderer = static_cast<SDL_Renderer*>(renderer_);
    if (!renderer || frame.GetWidth() <= 0 || frame.GetHeight() <= 0) {
        return;
    }
    if (!texture_ || textureWidth_ != frame.GetWidth() || textureHeight_ != frame.GetHeight()) {
        if (texture_) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        }
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.GetWidth(),
                                     frame.GetHeight());
        textureWidth_ = frame.GetWidth();
        textureHeight_ = frame.GetHeight();
        if (!texture_) {
            return;
        }
    }
    auto* texture = static_cast<SDL_Texture*>(texture_);
    SDL_UpdateTexture(texture, nullptr, frame.Data(), frame.GetWidth() * 4);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // Largest rectangle of the frame's aspect that fits, centred (letterboxed).
    const float scale = std::min(static_cast<float>(outW) / static_cast<float>(frame.GetWidth()),
                                 static_cast<float>(outH) / static_cast<float>(frame.GetHeight()));
    SDL_Rect dst;
    dst.w = std::max(1, static_cast<int>(static_cast<float>(frame.GetWidth()) * scale));
    dst.h = std::max(1, static_cast<int>(static_cast<float>(frame.GetHeight()) * scale));
    dst.x = (outW - dst.w) / 2;
    dst.y = (outH - dst.h) / 2;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

float Window::Pace(int fps) {
    const int rate = fps >= 1 ? fps : 60;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = frequency / static_cast<uint64_t>(rate);
    uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t due = lastTick_ + frameTicks;
    if (now < due) {
        const uint64_t waitMs = (due - now) * 1000 / frequency;
        if (waitMs > 1) {
            SDL_Delay(static_cast<Uint32>(waitMs - 1));
        }
        while ((now = SDL_GetPerformanceCounter()) < due) {
        }
    }
    const float elapsed = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(frequency));
    lastTick_ = now;
    return elapsed;
}

} // namespace platform
