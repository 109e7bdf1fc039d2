// The sound device of the page: the browser's audio API pulls blocks from the same mixer as on the desktop,
// through a script processor node. The page has one thread, so the mixer never runs during a game command
// and Locked needs no lock. Browsers start audio only after a touch or key; the page resumes it then.
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/DeviceMusicOutput.h"

// clang-format off
EM_JS(int, shmup_js_audio_open, (void* self, int callback, int sampleRate, int channels, int frames), {
  return Module.shmupPage.openAudio(sampleRate, channels, frames, function(stream, bytes) {
    wasmTable.get(callback)(self, stream, bytes);
  });
});
EM_JS(void, shmup_js_audio_close, (int device), { Module.shmupPage.closeAudio(device); });
// clang-format on

namespace platform {

namespace {
constexpr int kBlockFrames = 2048;
}

DeviceMusicOutput::~DeviceMusicOutput() { CloseDevice(); }

Status DeviceMusicOutput::Open(const char* driver, int32_t sampleRate, int32_t channels) {
    (void)driver;
    subsystemStarted_ = true;
    return OpenDevice(sampleRate, channels);
}

Status DeviceMusicOutput::OpenDevice(int32_t sampleRate, int32_t channels) {
    CloseDevice();
    scratch_.assign(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(channels), 0.0f);
    sampleRate_ = sampleRate;
    channels_ = channels;
    void (*callback)(void*, unsigned char*, int) = &DeviceMusicOutput::Callback;
    const int device = shmup_js_audio_open(this, static_cast<int>(reinterpret_cast<intptr_t>(callback)), sampleRate,
                                           channels, kBlockFrames);
    if (device <= 0) {
        return Status::Error("the browser offers no audio output");
    }
    device_ = static_cast<unsigned int>(device);
    return Status::Ok();
}

void DeviceMusicOutput::CloseDevice() {
    if (device_ != 0) {
        shmup_js_audio_close(static_cast<int>(device_));
        device_ = 0;
    }
}

Status DeviceMusicOutput::SetFormat(int32_t sampleRate, int32_t channels) {
    if (device_ != 0 && sampleRate == sampleRate_ && channels == channels_) {
        return Status::Ok();
    }
    return OpenDevice(sampleRate, channels);
}

void DeviceMusicOutput::Locked(const std::function<void()>& work) { work(); }

void DeviceMusicOutput::Callback(void* user, unsigned char* stream, int length) {
    auto* self = static_cast<DeviceMusicOutput*>(user);
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(self->channels_);
    size_t frames = static_cast<size_t>(length) / frameBytes;
    const size_t chunk = self->scratch_.size() / static_cast<size_t>(self->channels_);
    std::memset(stream, 0, static_cast<size_t>(length));
    while (frames > 0 && chunk > 0) {
        const size_t n = std::min(frames, chunk);
        self->mixer_->Render(self->scratch_.data(), static_cast<int32_t>(n), self->channels_);
        std::memcpy(stream, self->scratch_.data(), n * frameBytes);
        stream += n * frameBytes;
        frames -= n;
    }
}

} // namespace platform
