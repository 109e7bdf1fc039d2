#pragma once
/// The music output that plays through the sound device (SDL2 audio; in the page, the browser's, from
/// src/web/). The device's own thread pulls frames from the mixer; every mixer command from the game runs
/// with that thread held off, so the loop seam and the fades stay sample-exact. The device is opened in the
/// music's own format and SDL converts if the hardware wants another, so the mixer never resamples.

#include <string>
#include <vector>

#include "platform/audio/MusicMixer.h"
#include "platform/audio/MusicOutput.h"

namespace platform {

class DeviceMusicOutput : public MusicOutput {
public:
    explicit DeviceMusicOutput(MusicMixer& mixer) : mixer_(&mixer) {}
    ~DeviceMusicOutput() override;
    DeviceMusicOutput(const DeviceMusicOutput&) = delete;
    DeviceMusicOutput& operator=(const DeviceMusicOutput&) = delete;

    /// Starts the audio subsystem (with the named driver, or SDL's choice for nullptr) and opens the
    /// default device. Fails when there is no usable device.
    Status Open(const char* driver, int32_t sampleRate, int32_t channels);

    std::string GetName() const override { return "device"; }
    Status SetFormat(int32_t sampleRate, int32_t channels) override;
    void Locked(const std::function<void()>& work) override;

private:
    static void Callback(void* self, unsigned char* stream, int length);
    Status OpenDevice(int32_t sampleRate, int32_t channels);
    void CloseDevice();

    MusicMixer* mixer_;
    bool subsystemStarted_ = false;
    unsigned int device_ = 0;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    std::vector<float> scratch_;
};

} // namespace platform
