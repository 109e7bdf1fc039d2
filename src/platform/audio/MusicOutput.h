#pragma once
/// Where the music player's samples go: a back end that pulls frames from the shared MusicMixer, either
/// the simulated one (headless runs and tests) or the sound device.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class MusicOutput {
public:
    virtual ~MusicOutput() = default;
    /// "simulated" or "device".
    virtual std::string GetName() const = 0;
    /// Music of this format is about to play. Fails when the output cannot take it.
    virtual Status SetFormat(int32_t sampleRate, int32_t channels) = 0;
    /// Runs `work` while the output renders nothing (the device's thread is held off).
    virtual void Locked(const std::function<void()>& work) { work(); }
    /// One engine frame of `seconds` passed (only the simulated output renders on this).
    virtual void AdvanceFrame(float seconds) { (void)seconds; }
};

} // namespace platform
