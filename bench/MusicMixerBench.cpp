// Cost of the music mixer filling one device buffer (1024 stereo frames) while a fade runs and the loop
// wraps, beside a plain copy of the same frames as the baseline.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/MusicMixer.h"

namespace {

constexpr int32_t kFrames = 1024;

std::shared_ptr<platform::IntroLoopMusic> MakeMusic() {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = 48000;
    clip->channels = 2;
    clip->samples.resize(48000 * 2);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
    }
    auto music = std::make_shared<platform::IntroLoopMusic>();
    music->clip = clip;
    music->loopStart = 1000;
    music->loopEnd = 47000;
    return music;
}

void BM_CopyBaseline(benchmark::State& state) {
    const auto music = MakeMusic();
    std::vector<float> out(kFrames * 2);
    size_t pos = 0;
    for (auto _ : state) {
        if (pos + out.size() > music->clip->samples.size()) {
            pos = 0;
        }
        std::memcpy(out.data(), music->clip->samples.data() + pos, out.size() * sizeof(float));
        pos += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CopyBaseline);

void BM_MixerRenderWithFades(benchmark::State& state) {
    platform::MusicMixer mixer;
    const auto music = MakeMusic();
    mixer.Play(music, 0.0f);
    std::vector<float> out(kFrames * 2);
    int64_t n = 0;
    for (auto _ : state) {
        if (++n % 64 == 0) {
            mixer.Play(music, 0.5f);  // a fade-in over the old music's short fade-out
        }
        mixer.Render(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixerRenderWithFades);

} // namespace
