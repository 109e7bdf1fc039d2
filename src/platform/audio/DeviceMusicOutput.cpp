// What the sound device does the same on every back end: the format check and the block pull from the
// mixer. Opening, closing and locking the device are the back end's (DeviceMusicOutputSdl.cpp on the desktop,
// src/web/WebMusicOutput.cpp in the page).
#include "platform/audio/DeviceMusicOutput.h"

#include <algorithm>
#include <cstring>

namespace platform {

Status DeviceMusicOutput::SetFormat(int32_t sampleRate, int32_t channels) {
    if (device_ != 0 && sampleRate == sampleRate_ && channels == channels_) {
        return Status::Ok();
    }
    return OpenDevice(sampleRate, channels);
}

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
