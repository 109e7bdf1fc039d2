// The desktop side of the sound device: SDL2 audio (the page has its own, in src/web/WebMusicOutput.cpp).
#include "platform/audio/DeviceMusicOutput.h"

#include <string>

#include <SDL.h>

namespace platform {

// The device closes first, since its callback uses the mixer and the scratch buffer. The flag is
// set after a successful start, so a failed one is not undone here.
DeviceMusicOutput::~DeviceMusicOutput() {
    CloseDevice();
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Status DeviceMusicOutput::Open(const char* driver, int32_t sampleRate, int32_t channels) {
    if (!subsystemStarted_) {
        if (driver) {
            // Override priority lets the named driver win over the environment. The hint is reset
            // after the start, whether it worked or not, so it does not steer later ones.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        }
        const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (driver) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (rc != 0) {
            return Status::Error(std::string("cannot start audio: ") + SDL_GetError());
        }
        subsystemStarted_ = true;
    }
    return OpenDevice(sampleRate, channels);
}

Status DeviceMusicOutput::OpenDevice(int32_t sampleRate, int32_t channels) {
    // The callback reads channels_ and scratch_, so the old device must be gone before they
    // change.
    CloseDevice();
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = &DeviceMusicOutput::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware takes, so the callback always sees `want`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        return Status::Error(std::string("cannot open the sound device: ") + SDL_GetError());
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    scratch_.assign(static_cast<size_t>(want.samples) * static_cast<size_t>(channels), 0.0f);
    // SDL opens a device paused, so the callback first runs after this call, when the format and
    // the scratch buffer are in place.
    SDL_PauseAudioDevice(device_, 0);
    return Status::Ok();
}

void DeviceMusicOutput::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void DeviceMusicOutput::Locked(const std::function<void()>& work) {
    // Without a device there is no callback thread to hold off.
    if (device_ == 0) {
        work();
        return;
    }
    SDL_LockAudioDevice(device_);
    work();
    SDL_UnlockAudioDevice(device_);
}

} // namespace platform
