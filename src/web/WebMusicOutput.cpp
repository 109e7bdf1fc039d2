// The sound device of the page: the browser's audio API pulls blocks from the same mixer as on the desktop,
// through a script processor node. The page has one thread, so the mixer never runs during a game command
// and Locked needs no lock. Browsers start audio only after a touch or key; the page resumes it then. The
// format check and the block pull are shared with the desktop (platform/audio/DeviceMusicOutput.cpp).
#include <emscripten.h>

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

void DeviceMusicOutput::Locked(const std::function<void()>& work) { work(); }

} // namespace platform
