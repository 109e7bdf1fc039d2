// The capture pipeline end to end: frames requested from a running engine, encoded and written by the
// workers, and the failure paths.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "../support/TempDir.h"
#include "platform/math/TextFormat.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureWriter.h"
#include "platform/render/PngFile.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"

using namespace platform;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

/// Moves its object a little to the right every frame, so that every frame renders differently.
class Drift : public Behaviour {
public:
    void Update() override {
        Vector3 p = GetTransform().GetPosition();
        // At 100 pixels per unit this is 5 pixels a frame. Over 300 frames the object travels 15
        // units, from x = -9 to 6, which stays inside the view's half width of 9.6 units, so no
        // frame loses the moving sprite.
        p.x += 0.05f;
        GetTransform().SetPosition(p);
    }
};

/// Asks for a file of the current frame and waits for it in the same Update, as a recorder stopping does.
class RequestAndFlush : public Behaviour {
public:
    // Empty means idle. A test sets it between frames, and the next Update makes one request and
    // clears it, so later frames ask for nothing.
    std::string path;
    void Update() override {
        if (!path.empty()) {
            FrameCapture::Of(GetEngine()).Request(path, 3);
            // This runs while the frame is still being updated, so the image asked for on the line
            // above is not rendered yet. The test therefore expects the file once RunFrame has
            // returned, not once this call has.
            FrameCapture::Of(GetEngine()).Flush();
            path.clear();
        }
    }
};

/// A 1920 x 1080 scene at 100 pixels per world unit: a dark background, a fixed sprite and a drifting one.
void BuildScene(Engine& engine) {
    engine.GetDisplay().SetSize(1920, 1080);
    auto scene = std::make_unique<Scene>(engine, "Capture");
    SceneObject* cam = scene->CreateObject("Cam");
    cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the visible height in world units: 1080 / (2 * 5.4) gives the 100 pixels per unit.
    camera->orthographicSize = 5.4f;
    camera->backgroundColor = Color{0.1f, 0.15f, 0.3f, 1.0f};

    auto texture = std::make_shared<Texture>();
    texture->image.Resize(32, 32);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            // The largest inner index is 29, so x * 8 and y * 8 stop at 232 and fit a byte. Every
            // fifth diagonal is fully transparent, for example (2, 3) but not (2, 2), so the
            // background shows through the sprite and its blending is part of the captured
            // picture.
            texture->image.At(x, y) = edge ? Rgba8{255, 255, 255, 255}
                                           : Rgba8{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 90,
                                                   static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 255)};
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = Rect{0.0f, 0.0f, 32.0f, 32.0f};
    sprite->pivot = Vector2{16.0f, 16.0f};
    // 32 texels at 32 per unit make the sprite one unit wide, about 100 pixels on screen, centred
    // on its object by the pivot.
    sprite->pixelsPerUnit = 32.0f;

    SceneObject* still = scene->CreateObject("Still");
    still->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
    still->AddComponent<SpriteRenderer>()->sprite = sprite;

    SceneObject* mover = scene->CreateObject("Mover");
    mover->GetTransform().SetPosition({-9.0f, -1.0f, 0.0f});
    mover->AddComponent<SpriteRenderer>()->sprite = sprite;
    mover->AddComponent<Drift>();
    engine.SetScene(std::move(scene));
}

// Hashing through the standard library keeps a debug build fast.
uint64_t HashOf(const void* data, size_t size) {
    // The value is only good for comparisons within one run, because the standard does not promise
    // the same hash in another process.
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

uint64_t HashOf(const Image& image) { return HashOf(image.Bytes(), image.ByteSize()); }

/// Hash of `image` shrunk by half, or 0 when some 2 x 2 block is not one colour (not an enlargement).
uint64_t HashOfHalved(const Image& image) {
    // Lets a file written at scale 2 be compared with the hash of the frame it came from, so the
    // test need not keep 300 frames of about 8 MB each in memory. Sizes are expected to be even,
    // because an odd last row or column would not reach the hash.
    const int32_t w = image.GetWidth() / 2;
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * 4;
    std::vector<uint32_t> shrunk(static_cast<size_t>(w) * static_cast<size_t>(image.GetHeight() / 2));
    std::vector<uint32_t> row(static_cast<size_t>(image.GetWidth()));
    for (int32_t y = 0; y + 1 < image.GetHeight(); y += 2) {
        // Once the two rows are known to be equal, checking neighbouring pixels in the upper one
        // is enough to prove that each 2 x 2 block has one colour.
        if (std::memcmp(&image.At(0, y), &image.At(0, y + 1), rowBytes) != 0) {
            return 0;
        }
        std::memcpy(row.data(), &image.At(0, y), rowBytes);
        uint32_t* out = &shrunk[static_cast<size_t>(y / 2) * static_cast<size_t>(w)];
        for (int32_t x = 0; x < w; ++x) {
            if (row[2 * x] != row[2 * x + 1]) {
                return 0;
            }
            out[x] = row[2 * x];
        }
    }
    // Four bytes per pixel in row order, the same layout HashOf reads from an image, so an exact
    // enlargement gives the hash of its source.
    return HashOf(shrunk.data(), shrunk.size() * 4);
}

std::vector<std::string> Errors(Engine& engine) { return engine.GetLog().GetTexts(LogLevel::Error); }

} // namespace

TEST(CapturePipeline, RecordingOf300FramesAtScale2LeavesEveryFrameComplete) {
    TempDir dir;
    constexpr int32_t kFrames = 300;
    std::vector<uint64_t> rendered;
    {
        Engine engine;
        BuildScene(engine);
        FrameCapture& capture = FrameCapture::Of(engine);
        for (int32_t i = 0; i < kFrames; ++i) {
            // The request comes before RunFrame, so file i holds the frame whose hash is pushed as
            // rendered[i] just below.
            capture.Request(dir / ("Cap_" + FormatPadded(i, 8) + ".png"), 2);
            engine.RunFrame();
            rendered.push_back(HashOf(engine.GetFrameImage()));
        }
        // Waits for the outstanding files, so that a late write failure is already in the log when
        // it is checked, while the engine still exists.
        capture.Flush();
        EXPECT_TRUE(Errors(engine).empty());
    }
    // If neighbouring frames looked alike, a file holding the wrong frame would pass the
    // comparison at the end. The first and last pairs show that the picture does change.
    ASSERT_NE(rendered[0], rendered[1]);
    ASSERT_NE(rendered[kFrames - 2], rendered[kFrames - 1]);

    int32_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, kFrames) << "a temporary or extra file is left";

    // Decode on several threads: libpng is fast, the pixel checks of a debug build are not.
    std::vector<uint64_t> decoded(kFrames, 1);
    std::vector<std::string> errors(kFrames);
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound of 1 keeps
    // at least one thread decoding.
    const int32_t n = std::max(1, std::min(8, static_cast<int32_t>(std::thread::hardware_concurrency())));
    for (int32_t t = 0; t < n; ++t) {
        // t is captured by value because the loop goes on changing it. Thread t takes frames t, t
        // + n, t + 2n and so on: with 8 threads, thread 3 reads 3, 11, up to 299. No two threads
        // touch the same element, so the vectors need no lock.
        threads.emplace_back([&, t] {
            for (int32_t i = t; i < kFrames; i += n) {
                Image img;
                errors[static_cast<size_t>(i)] =
                    PngFile::Read(dir / ("Cap_" + FormatPadded(i, 8) + ".png")).MoveTo(img).GetMessage();
                if (img.GetWidth() == 3840 && img.GetHeight() == 2160) {
                    decoded[static_cast<size_t>(i)] = HashOfHalved(img);
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (int32_t i = 0; i < kFrames; ++i) {
        // Checked before the hash, so an unreadable file reports its own message instead of a bare
        // mismatch. The assertions wait until after the join because a fatal one inside a thread
        // would only leave that thread's function.
        ASSERT_EQ(errors[static_cast<size_t>(i)], "") << "frame " << i;
        ASSERT_EQ(decoded[static_cast<size_t>(i)], rendered[static_cast<size_t>(i)]) << "frame " << i;
    }
}

TEST(CapturePipeline, FlushDuringAFrameWritesThatFrameByTheFrameEnd) {
    TempDir dir;
    Engine engine;
    engine.GetDisplay().SetSize(40, 30);
    auto scene = std::make_unique<Scene>(engine, "Flush");
    scene->CreateObject("Cam")->AddComponent<Camera>()->backgroundColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    auto* requester = scene->CreateObject("Requester")->AddComponent<RequestAndFlush>();
    engine.SetScene(std::move(scene));
    // A frame with an empty path, so nothing is requested until the scene has run once.
    engine.RunFrame();
    requester->path = dir / "last.png";
    engine.RunFrame();
    // Checked before anything else runs: the frame's end waited for the file.
    Image img;
    ASSERT_EQ(PngFile::Read(dir / "last.png").MoveTo(img).GetMessage(), "");
    EXPECT_EQ(img.GetWidth(), 120);
    // No frame has run since the request, so the engine still holds the picture that the file must
    // contain.
    EXPECT_TRUE(img == engine.GetFrameImage().Enlarged(3));
}

TEST(CapturePipeline, RequestsLeftAtShutdownAreWrittenFromTheLastFrame) {
    TempDir dir;
    Image last;
    {
        Engine engine;
        engine.GetDisplay().SetSize(16, 9);
        engine.RunFrame();
        last = engine.GetFrameImage();
        // Requested after the only frame, with no Flush and no further RunFrame, so only the
        // engine's destruction at the end of this scope is left to write the file.
        FrameCapture::Of(engine).Request(dir / "late.png", 2);
    }
    Image img;
    ASSERT_EQ(PngFile::Read(dir / "late.png").MoveTo(img).GetMessage(), "");
    EXPECT_TRUE(img == last.Enlarged(2));
}

struct UnwritableCase {
    const char* name;
    bool fileInPlaceOfFolder; ///< otherwise a folder without write permission
    // The system's error text expected at the end of the log line.
    const char* reason;
};
// Failures and test lists show the case by its name.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableCaptureFolder : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableCaptureFolder, LogsOneLineAndTheGameRunsOn) {
    const UnwritableCase& c = GetParam();
    // Only the permission case is skipped; a file in place of the folder stops root as well.
    if (!c.fileInPlaceOfFolder && geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from writing";
    }
    TempDir dir;
    const std::string folder = dir / "Shots";
    if (c.fileInPlaceOfFolder) {
        std::ofstream(folder) << "not a folder";
    } else {
        fs::create_directory(folder);
        // The owner can still list and enter the folder but cannot create anything in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    Engine engine;
    engine.GetDisplay().SetSize(32, 18);
    FrameCapture& capture = FrameCapture::Of(engine);
    const std::string bad = folder + "/Screenshot.png";
    capture.Request(bad, 2);
    engine.RunFrame();
    capture.Flush();
    // A second frame and flush show that the failed request is neither repeated nor logged again,
    // since the log must hold exactly one line.
    engine.RunFrame();
    capture.Flush();
    EXPECT_EQ(Errors(engine), std::vector<std::string>{"screen capture failed: " + bad + ": " + c.reason});

    // Later frames still render and other files still get written.
    capture.Request(dir / "good.png", 1);
    engine.RunFrame();
    capture.Flush();
    Image img;
    EXPECT_EQ(PngFile::Read(dir / "good.png").MoveTo(img).GetMessage(), "");
    EXPECT_EQ(Errors(engine).size(), 1u);
    if (!c.fileInPlaceOfFolder) {
        fs::permissions(folder, fs::perms::owner_all);
        // A failed write must leave no partial or temporary file behind.
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableCaptureFolder,
                         ::testing::Values(UnwritableCase{"FileInPlaceOfFolder", true, "Not a directory"},
                                           UnwritableCase{"FolderWithoutWritePermission", false,
                                                          "Permission denied"}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             // GoogleTest puts this into the test's name, so case names must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(CaptureWriter, KeepsTheQueueBoundedAndWritesEveryFile) {
    TempDir dir;
    std::vector<std::string> failures;
    auto frame = std::make_shared<const Image>(Image(300, 200, {9, 8, 7, 255}));
    {
        // The list is declared before the writer and so outlives it, and it is read only after the
        // writer's scope has closed.
        CaptureWriter writer([&](const std::string& f) { failures.push_back(f); },
                             CaptureWriterOptions{.threads = 3, .maxQueued = 2});
        for (int32_t i = 0; i < 24; ++i) {
            // The scale cycles through 1, 2 and 3, so f00 is 300 x 200, f01 is 600 x 400 and f02
            // is 900 x 600. All submissions share one frame.
            writer.Submit(frame, dir / ("f" + FormatPadded(i, 2) + ".png"), 1 + i % 3);
            EXPECT_LE(writer.GetQueuedCount(), 2);
        }
        writer.Submit(frame, dir / "missing/folder/x.png", 1);
        // A null frame is expected to be reported as an empty image, not to stop the writer.
        writer.Submit(nullptr, dir / "empty.png", 1);
        writer.Flush();
        EXPECT_EQ(writer.GetQueuedCount(), 0);
        for (int32_t i = 0; i < 24; ++i) {
            Image img;
            ASSERT_EQ(PngFile::Read(dir / ("f" + FormatPadded(i, 2) + ".png")).MoveTo(img).GetMessage(), "");
            EXPECT_TRUE(img == frame->Enlarged(1 + i % 3));
        }
    }
    // Several workers may report in either order, so the list is sorted before it is compared.
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<std::string>{dir / "empty.png: cannot encode an empty image",
                                                  dir / "missing/folder/x.png: No such file or directory"}));
}

struct WholeFileCase {
    const char* name;
    int32_t threads;  ///< below 0: none, each Submit writes before it returns
};
// Failures and test lists show the case by its name.
void PrintTo(const WholeFileCase& c, std::ostream* os) { *os << c.name; }

class CaptureWriterWholeFile : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(CaptureWriterWholeFile, WritesTheBytesOfPngFileWriteAndCountsTheFiles) {
    TempDir dir;
    Image source(37, 21, {0, 0, 0, 255});
    for (int32_t y = 0; y < 21; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            // The largest values are 36 * 7 = 252, 20 * 12 = 240 and 200 + 36 = 236, so nothing
            // wraps. Alpha varies too, which makes the comparison cover all channels but the
            // constant blue.
            source.At(x, y) = {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 12), 90, static_cast<uint8_t>(200 + x)};
        }
    }
    ASSERT_EQ(PngFile::Write(dir / "reference.png", source).GetMessage(), "");
    std::vector<std::string> failures;
    auto frame = std::make_shared<const Image>(source);
    CaptureWriter writer([&](const std::string& f) { failures.push_back(f); },
                         CaptureWriterOptions{.threads = GetParam().threads, .wholeFileEncoder = true});
    writer.Submit(frame, dir / "a.png", 1);
    // With workers the file may not exist yet at this point, so the check applies only to the case
    // without threads.
    if (GetParam().threads < 0) {
        EXPECT_EQ(writer.GetThreadCount(), 0);
        EXPECT_TRUE(fs::exists(dir / "a.png"));  // written on this thread, before Submit returned
    }
    writer.Submit(frame, dir / "b.png", 1);
    writer.Submit(frame, dir / "c.png", 2);  // whole files are written at the frame's own size only
    writer.Flush();
    EXPECT_EQ(failures, std::vector<std::string>{dir / "c.png: the whole-file encoder writes frames at their own size"});
    // The refused c.png does not count as written.
    EXPECT_EQ(writer.GetWrittenCount(), 2);
    std::ifstream ref(dir / "reference.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration, and the empty
    // braces are the end-of-stream iterator.
    const std::string expected((std::istreambuf_iterator<char>(ref)), {});
    for (const char* name : {"a.png", "b.png"}) {
        std::ifstream in(dir / name, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), expected) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, CaptureWriterWholeFile,
                         ::testing::Values(WholeFileCase{"OnTheCallersThread", -1}, WholeFileCase{"OnWorkers", 2}),
                         [](const ::testing::TestParamInfo<WholeFileCase>& info) {
                             return std::string(info.param.name);
                         });
