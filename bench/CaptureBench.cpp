// Capture throughput at 3840 x 2160: a 1920 x 1080 pixel-art frame enlarged twice, as a recording writes it,
// and frames the demo level renders (320 x 180) enlarged 12 times, plus a noisy frame enlarged as much.
// Baselines: single-threaded libpng at its default settings (and at level 1) on the same frames, in the
// same run. File sizes are reported as counters (bytes per file).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/math/TextFormat.h"
#include "platform/render/CaptureWriter.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/PngFile.h"
#include "platform/services/AtomicFile.h"

#include "BenchSupport.h"
#include "DemoFrames.h"

using namespace platform;

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kScale = 2;
constexpr int32_t kFrameVariants = 8;

void FillRect(Image& img, int32_t x0, int32_t y0, int32_t w, int32_t h, Rgba8 c) {
    for (int32_t y = std::max(y0, 0); y < std::min(y0 + h, img.GetHeight()); ++y) {
        for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, img.GetWidth()); ++x) {
            img.At(x, y) = c;
        }
    }
}

/// A shoot-'em-up frame: sky in flat bands, hills, a tiled ground strip, and a few hundred sprites of a
/// handful of small designs (ships, bullets, enemies) that move with `frame`.
Image MakeFrame(int32_t frame) {
    Image img(kWidth, kHeight, {24, 28, 64, 255});
    const Rgba8 sky[] = {{30, 36, 80, 255}, {44, 52, 104, 255}, {64, 72, 128, 255}, {92, 96, 150, 255}};
    for (int32_t b = 0; b < 4; ++b) {
        FillRect(img, 0, 180 + b * 120, kWidth, 120, sky[b]);
    }
    for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t hill = 660 + static_cast<int32_t>(40.0 * std::sin((x + frame * 3) * 0.01));
        FillRect(img, x, hill, 1, 900 - hill, {40, 90, 60, 255});
    }
    for (int32_t tx = -32; tx < kWidth; tx += 32) {
        const int32_t x = tx - (frame * 4) % 32;
        FillRect(img, x, 900, 32, 180, {90, 70, 50, 255});
        FillRect(img, x + 2, 902, 28, 12, {120, 96, 70, 255});
        FillRect(img, x + 6, 930, 4, 4, {60, 44, 30, 255});
    }
    std::vector<Image> designs;
    std::mt19937 rng(7);
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t size = 8 + 8 * (d % 3);
        Image s(size, size, {0, 0, 0, 0});
        const Rgba8 palette[] = {{250, 250, 250, 255}, {240, 80, 60, 255}, {255, 200, 40, 255},
                                 {60, 200, 240, 255}, {20, 20, 30, 255}};
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x <= size / 2; ++x) {
                if (rng() % 3 != 0) {
                    const Rgba8 c = palette[rng() % 5];
                    s.At(x, y) = c;
                    s.At(size - 1 - x, y) = c; // mirrored, as sprites mostly are
                }
            }
        }
        designs.push_back(std::move(s));
    }
    std::mt19937 place(11);
    for (int32_t i = 0; i < 300; ++i) {
        const Image& s = designs[static_cast<size_t>(i) % designs.size()];
        const int32_t x0 = static_cast<int32_t>(place() % kWidth) - (frame * (1 + i % 5)) % kWidth;
        const int32_t y0 = static_cast<int32_t>(place() % (kHeight - 200));
        for (int32_t y = 0; y < s.GetHeight(); ++y) {
            for (int32_t x = 0; x < s.GetWidth(); ++x) {
                const int32_t px = ((x0 + x) % kWidth + kWidth) % kWidth;
                if (s.At(x, y).a != 0 && y0 + y < kHeight) {
                    img.At(px, y0 + y) = s.At(x, y);
                }
            }
        }
    }
    return img;
}

const std::vector<std::shared_ptr<const Image>>& Frames() {
    static const std::vector<std::shared_ptr<const Image>> frames = [] {
        std::vector<std::shared_ptr<const Image>> f;
        for (int32_t i = 0; i < kFrameVariants; ++i) {
            f.push_back(std::make_shared<const Image>(MakeFrame(i)));
        }
        return f;
    }();
    return frames;
}

std::filesystem::path OutFolder() {
    const auto p = std::filesystem::temp_directory_path() / "capture_bench";
    std::filesystem::create_directories(p);
    return p;
}

/// "fileBytes": the mean size of `n` files of `total` bytes.
void MeanFileBytes(benchmark::State& state, uintmax_t total, int64_t n) {
    state.counters["fileBytes"] = static_cast<double>(total) / static_cast<double>(std::max<int64_t>(n, 1));
}

/// One encoding per iteration, `encode(n)` for the n-th (a Result of the file's bytes); reports the mean
/// file size and the frame rate.
template <class Encode>
void EncodeFrames(benchmark::State& state, const char* failure, Encode encode) {
    std::vector<uint8_t> bytes;
    size_t total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        if (!encode(n).MoveTo(bytes).IsOk()) {
            state.SkipWithError(failure);
            return;
        }
        total += bytes.size();
        ++n;
    }
    MeanFileBytes(state, total, n);
    state.counters["fps"] = benchsupport::IterationRate(state);
}

/// A recording: `frame(n)` is submitted to a writer with `threads` workers (0 = one per hardware thread) in
/// the n-th iteration, as `prefix` and a counter; the clock stops only after the last file is on disk.
template <class Frame>
void RecordFrames(benchmark::State& state, int32_t threads, const std::string& prefix, int32_t scale, Frame frame) {
    const auto folder = OutFolder();
    std::vector<std::string> failures;
    auto writer = std::make_unique<CaptureWriter>([&](const std::string& f) { failures.push_back(f); },
                                                  CaptureWriterOptions{.threads = threads});
    int64_t n = 0;
    for (auto _ : state) {
        writer->Submit(frame(n), (folder / (prefix + FormatPadded(n % 64, 8) + ".png")).string(), scale);
        ++n;
    }
    writer->Flush();
    if (!failures.empty()) {
        state.SkipWithError(failures.front().c_str());
    }
    uintmax_t total = 0;
    int32_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        total += e.file_size();
        ++files;
    }
    state.counters["workers"] = writer->GetThreadCount();
    MeanFileBytes(state, total, files);
    state.counters["fps"] = benchsupport::IterationRate(state);
    writer.reset();
    std::filesystem::remove_all(folder);
}

void BM_LibpngDefaultSingleThread(benchmark::State& state) {
    const Image big = Frames()[0]->Enlarged(kScale);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        if (!PngFile::Encode(big, -1).MoveTo(bytes).IsOk()) {
            state.SkipWithError("libpng failed");
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
    state.counters["fps"] = benchsupport::IterationRate(state);
}
BENCHMARK(BM_LibpngDefaultSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// The encoder alone on one thread, enlarging on the way: the cost per frame of one core.
void BM_PngEncoderOneThread(benchmark::State& state) {
    EncodeFrames(state, "encoder failed", [](int64_t n) {
        return PngEncoder::Encode(*Frames()[static_cast<size_t>(n % kFrameVariants)], {.scale = kScale}, 1);
    });
}
BENCHMARK(BM_PngEncoderOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

/// Sustained recording: the game thread copies its frame and submits it every iteration; the writer's
/// workers (0 = one per hardware thread) enlarge, encode and write the files. The clock stops only after
/// the last file is on disk.
void BM_CaptureWriterRecording(benchmark::State& state) {
    RecordFrames(state, static_cast<int32_t>(state.range(0)), "Cap_", kScale, [](int64_t n) {
        return std::make_shared<const Image>(*Frames()[static_cast<size_t>(n % kFrameVariants)]);
    });
}
BENCHMARK(BM_CaptureWriterRecording)->Arg(0)->Arg(8)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// Floor of any writer: the enlarged frame's raw bytes written to a file on one thread.
void BM_RawBytesOneThread(benchmark::State& state) {
    const Image big = Frames()[0]->Enlarged(kScale);
    const auto path = (OutFolder() / "raw.bin").string();
    for (auto _ : state) {
        if (!AtomicFile::Write(path, big.Bytes(), big.ByteSize()).IsOk()) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["fps"] = benchsupport::IterationRate(state);
    std::filesystem::remove_all(OutFolder());
}
BENCHMARK(BM_RawBytesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The demo's own frames, every half second of its first eight seconds, and a frame of pure noise.
constexpr int32_t kDemoScale = 12;

const std::vector<std::shared_ptr<const Image>>& DemoFrames() {
    static const std::vector<std::shared_ptr<const Image>> frames = [] {
        std::vector<std::shared_ptr<const Image>> f;
        for (Image& img : benchsupport::DemoFrames(16, 30)) {
            f.push_back(std::make_shared<const Image>(std::move(img)));
        }
        return f;
    }();
    return frames;
}

const std::vector<std::shared_ptr<const Image>>& NoisyFrames() {
    static const std::vector<std::shared_ptr<const Image>> frames = [] {
        std::mt19937 rng(5);
        Image img(320, 180);
        for (int32_t y = 0; y < img.GetHeight(); ++y) {
            for (int32_t x = 0; x < img.GetWidth(); ++x) {
                const uint32_t r = rng();
                img.At(x, y) = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r >> 16), 255};
            }
        }
        return std::vector<std::shared_ptr<const Image>>{std::make_shared<const Image>(std::move(img))};
    }();
    return frames;
}

/// The demo's frames (0) or the noisy one (1); without demo frames the benchmark is skipped (an empty set).
const std::vector<std::shared_ptr<const Image>>& Set(benchmark::State& state, int64_t which) {
    const auto& frames = which == 0 ? DemoFrames() : NoisyFrames();
    if (frames.empty()) {
        state.SkipWithError("no demo frames");
    }
    return frames;
}

/// libpng on the enlarged frames, one thread: arg 0 picks demo (0) or noisy (1) frames, arg 1 the zlib level
/// (-1: libpng's default).
void BM_LibpngEnlarged(benchmark::State& state) {
    const auto& frames = Set(state, state.range(0));
    if (frames.empty()) {
        return;
    }
    std::vector<Image> big;
    for (const auto& f : frames) {
        big.push_back(f->Enlarged(kDemoScale));
    }
    const int level = static_cast<int>(state.range(1));
    EncodeFrames(state, "libpng failed",
                 [&](int64_t n) { return PngFile::Encode(big[static_cast<size_t>(n) % big.size()], level); });
}
BENCHMARK(BM_LibpngEnlarged)->Args({0, -1})->Args({0, 1})->Args({1, -1})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

/// Our encoder on the same frames, enlarging on the way: arg 0 as above, arg 1 the threads.
void BM_PngEncoderEnlarged(benchmark::State& state) {
    const auto& frames = Set(state, state.range(0));
    if (frames.empty()) {
        return;
    }
    const auto threads = static_cast<int32_t>(state.range(1));
    EncodeFrames(state, "encoder failed", [&](int64_t n) {
        return PngEncoder::Encode(*frames[static_cast<size_t>(n) % frames.size()], {.scale = kDemoScale}, threads);
    });
}
BENCHMARK(BM_PngEncoderEnlarged)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

/// A recording of the demo's frames at 12 times their size: 8 workers encode and write them.
void BM_CaptureWriterDemo(benchmark::State& state) {
    const auto& frames = Set(state, state.range(0));
    if (frames.empty()) {
        return;
    }
    RecordFrames(state, static_cast<int32_t>(state.range(1)), "Demo_", kDemoScale,
                 [&](int64_t n) { return frames[static_cast<size_t>(n) % frames.size()]; });
}
BENCHMARK(BM_CaptureWriterDemo)->Args({0, 8})->Args({1, 8})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
