/*
 * Runs the shared music player of an engine. It owns the mixer and the output that pulls frames
 * from it, and sends its commands to the mixer through WithMixer. Playback begins on the simulated
 * output; UseDevice swaps in the sound device, and a device that refuses a format is swapped back
 * out. The mixer outlives these swaps, so the music keeps its position. simulated_ points into
 * output_ while the simulated output is in use and is null otherwise, which decides whether
 * recording is possible.
 */
#include "platform/audio/MusicPlayer.h"

#include <cmath>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/DeviceMusicOutput.h"
#include "platform/audio/SimulatedMusicOutput.h"
#include "platform/runtime/Engine.h"

namespace platform {

MusicPlayer::MusicPlayer(Engine& engine) : engine_(&engine) {
    // The frame listener uses output_, so an output must exist before it is added. The listener
    // passes unscaled time, which keeps the music's speed independent of the game's time scale.
    UseSimulated();
    frameListener_ = engine.AddFrameListener([this](Engine& e) {
        output_->AdvanceFrame(e.GetTime().GetUnscaledDeltaTime());
    });
}

MusicPlayer::~MusicPlayer() {
    // The listener holds `this`, so it has to go before the members do.
    engine_->RemoveFrameListener(frameListener_);
    output_.reset();  // the device stops pulling before the mixer goes
}

MusicPlayer& MusicPlayer::Shared(Engine& engine) {
    return engine.GetServices().GetOrCreate<MusicPlayer>([&engine] { return std::make_unique<MusicPlayer>(engine); });
}

void MusicPlayer::SetOutputFormat(int32_t rate, int32_t channels) {
    if (Status s = output_->SetFormat(rate, channels); !s) {
        engine_->GetLog().Warning("MusicPlayer: " + s.GetMessage() + "; playing on the simulated output");
        // The replacement is set up with the previous rate and channels, so the requested format
        // has to be set on it again.
        UseSimulated();
        static_cast<void>(output_->SetFormat(rate, channels)); // the simulated output takes any format
    }
    outputRate_ = rate;
    outputChannels_ = channels;
    // Effects are played at the output's rate, so the mixer must learn of each change.
    WithMixer([&] { mixer_.SetOutputRate(rate); });
}

void MusicPlayer::Report(const char* what) {
    // The mixer keeps its music after a stop, so a "stop" event can still name the file.
    const auto music = GetMusic();
    AudioEvents::Of(*engine_).Send({std::string("music ") + what + " " + (music ? music->file : std::string()), {}});
}

void MusicPlayer::Play(std::shared_ptr<const IntroLoopMusic> music, float fadeInLength) {
    if (!music || !music->IsPlayable()) {
        engine_->GetLog().Warning("MusicPlayer: nothing to play (no music, or an empty clip); request ignored");
        return;
    }
    const int32_t rate = music->clip->sampleRate;
    const int32_t channels = music->clip->channels;
    // Without music the mixer reports 0 for both, so the first music sets the format even if an
    // effect chose one earlier.
    if (rate != mixer_.GetSampleRate() || channels != mixer_.GetChannels()) {
        SetOutputFormat(rate, channels);
    }
    // `music` is moved away here, which is why Report asks the mixer for it.
    WithMixer([&] { mixer_.Play(std::move(music), fadeInLength); });
    Report("play");
}

bool MusicPlayer::BeginRecording(int32_t fps) {
    if (!simulated_) {
        return false;
    }
    simulated_->BeginRecording(fps);
    return true;
}

void MusicPlayer::RecordFrame() {
    if (simulated_) {
        simulated_->RecordFrame();
    }
}

void MusicPlayer::EndRecording(std::function<void(AudioClip)> done) {
    // When nothing is being recorded, `done` is dropped without being called.
    if (simulated_ && simulated_->IsRecording()) {
        simulated_->EndRecording(std::move(done));
    }
}

void MusicPlayer::Pause(float fadeLength) {
    bool changed = false;
    WithMixer([&] {
        // Read before the command, because a pause without a fade changes the state at once. With
        // a fade the event goes out as the fade begins, not when it ends.
        changed = mixer_.GetState() == MusicState::Playing;
        mixer_.Pause(fadeLength);
    });
    if (changed) {
        Report("pause");
    }
}

void MusicPlayer::Resume(float fadeLength) {
    bool changed = false;
    WithMixer([&] {
        changed = mixer_.GetState() != MusicState::Stopped;
        mixer_.Resume(fadeLength);
    });
    if (changed) {
        Report("resume");
    }
}

void MusicPlayer::Stop(float fadeLength) {
    bool changed = false;
    WithMixer([&] {
        // Stopping what is already stopped sends no event.
        changed = mixer_.GetState() != MusicState::Stopped;
        mixer_.Stop(fadeLength);
    });
    if (changed) {
        Report("stop");
    }
}

bool MusicPlayer::PlayEffect(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->GetFrameCount() == 0 || clip->sampleRate <= 0) {
        return false;
    }
    // If no format has been chosen yet, the first effect opens the output in its own; later music
    // may change it.
    if (outputRate_ <= 0) {
        SetOutputFormat(clip->sampleRate, clip->channels);
    }
    bool started = false;
    // A negative result means that no voice was started.
    WithMixer([&] { started = mixer_.GetEffects().Play(std::move(clip), volume) >= 0; });
    return started;
}

void MusicPlayer::StopEffects() {
    WithMixer([&] { mixer_.GetEffects().StopAll(); });
}

int32_t MusicPlayer::GetActiveEffectCount() const {
    int32_t n = 0;
    WithMixer([&] { n = mixer_.GetEffects().GetActiveVoiceCount(); });
    return n;
}

void MusicPlayer::SetDefaultFadeLength(float seconds) {
    // A negative, infinite or NaN length is ignored and the earlier one stays.
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        defaultFadeLength_ = seconds;
    }
}

MusicState MusicPlayer::GetState() const {
    MusicState s{};
    WithMixer([&] { s = mixer_.GetState(); });
    return s;
}

float MusicPlayer::GetVolume() const {
    float v = 0.0f;
    WithMixer([&] { v = mixer_.GetVolume(); });
    return v;
}

bool MusicPlayer::IsFading() const {
    bool f = false;
    WithMixer([&] { f = mixer_.IsFading(); });
    return f;
}

int32_t MusicPlayer::GetPosition() const {
    int32_t p = 0;
    WithMixer([&] { p = mixer_.GetPosition(); });
    return p;
}

std::shared_ptr<const IntroLoopMusic> MusicPlayer::GetMusic() const {
    // Copying the pointer inside WithMixer keeps the music alive for the caller, even if another
    // one replaces it in the mixer.
    std::shared_ptr<const IntroLoopMusic> m;
    WithMixer([&] { m = mixer_.GetMusic(); });
    return m;
}

bool MusicPlayer::UseDevice(const char* driver) {
    auto device = std::make_unique<DeviceMusicOutput>(mixer_);
    // Keeps the format in use, or takes 48000 Hz stereo when none has been set.
    const int32_t rate = outputRate_ > 0 ? outputRate_ : 48000;
    const int32_t channels = outputChannels_ > 0 ? outputChannels_ : 2;
    // The device is opened before output_ is touched, so a failure leaves the current output in
    // place.
    if (Status s = device->Open(driver, rate, channels); !s) {
        engine_->GetLog().Warning("MusicPlayer: " + s.GetMessage() + "; playing on the simulated output");
        return false;
    }
    output_ = std::move(device);
    // The assignment above destroyed the previous output, so a pointer to a simulated one would
    // dangle.
    simulated_ = nullptr;
    outputRate_ = rate;
    outputChannels_ = channels;
    WithMixer([&] { mixer_.SetOutputRate(rate); });
    return true;
}

void MusicPlayer::UseSimulated() {
    auto simulated = std::make_unique<SimulatedMusicOutput>(mixer_);
    static_cast<void>(simulated->SetFormat(outputRate_, outputChannels_)); // never fails
    // Taken before the move, which leaves the local pointer empty.
    simulated_ = simulated.get();
    output_ = std::move(simulated);
}

} // namespace platform
