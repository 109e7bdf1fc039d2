#pragma once
/// A music asset: an audio clip that plays its intro once and then repeats its loop. Positions are in
/// sample frames from the start of the clip: the intro is [0, loopStart), the loop is [loopStart, loopEnd);
/// after the frame just before loopEnd comes the frame at loopStart, with nothing in between.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

struct IntroLoopMusic {
    std::shared_ptr<const AudioClip> clip;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;  ///< exclusive; 0 or less means the end of the clip
    std::string file;     ///< path as the scene names it, for dumps

    /// The loop end actually used: `loopEnd` when it lies inside the clip, otherwise the clip's end.
    int32_t GetEffectiveLoopEnd() const {
        const int32_t frames = clip ? clip->GetFrameCount() : 0;
        return loopEnd > 0 && loopEnd <= frames ? loopEnd : frames;
    }
    /// The loop start actually used: `loopStart` clamped into the loop.
    int32_t GetEffectiveLoopStart() const {
        const int32_t end = GetEffectiveLoopEnd();
        return loopStart < 0 ? 0 : (loopStart >= end ? (end > 0 ? end - 1 : 0) : loopStart);
    }
    /// Whether there is anything to play.
    bool IsPlayable() const { return clip && clip->GetFrameCount() > 0 && clip->sampleRate > 0; }
};

} // namespace platform
