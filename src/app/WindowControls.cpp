/*
 * Runs the window side of a session between the engine's frames. The runner opens the window after
 * the first scene has loaded, then for each frame calls BeforeFrame, which handles keys, reloads
 * and pausing, and Present, which draws any notices over a copy of the image. Reload and the scene
 * factory's callback both end in Watch, so the scene path and the watched files change together. A
 * refused reload leaves both alone and fills `refusal_`, which Present shows until a reload
 * succeeds.
 */
#include "app/WindowControls.h"

#include <algorithm>
#include <ostream>

#include "app/StopSignals.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/PixelFont.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputRecorder.h"
#include "platform/runtime/WindowScale.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Once a second is quick enough for an edit-and-look loop and costs nothing measurable.
constexpr std::chrono::seconds kWatchInterval{1};

// Gives no value instead of throwing when the file cannot be read, for example while an editor is
// replacing it.
std::optional<fs::file_time_type> ModificationTime(const fs::path& file) {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    return ec ? std::nullopt : std::optional<fs::file_time_type>(t);
}

// A dark band with white text at the top of the image, each line cut to the image's width.
void DrawBand(platform::Image& image, const std::vector<std::string>& lines) {
    // The 2 leaves a pixel free on each side. At least one character is kept, so an image narrower
    // than a glyph still gives a valid count.
    const int32_t maxChars = std::max(1, (image.GetWidth() - 2) / platform::PixelFont::kAdvance);
    // Capped at the image's height, because At is called for each row of the band and many refusal
    // lines could reach past the bottom.
    const int32_t bandHeight =
        std::min(image.GetHeight(), static_cast<int32_t>(lines.size()) * platform::PixelFont::kLineHeight + 2);
    for (int32_t y = 0; y < bandHeight; ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            image.At(x, y) = {0, 0, 0, 255};
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        platform::PixelFont::Draw(image, 1, 1 + static_cast<int32_t>(i) * platform::PixelFont::kLineHeight,
                                  lines[i].substr(0, static_cast<size_t>(maxChars)), {255, 255, 255, 255}, 1);
    }
}

} // namespace

WindowControls::WindowControls(platform::Engine& engine, const platform::Registry& registry,
                               const RunOptions& options, std::ostream& err)
    : engine_(engine), registry_(registry), options_(options), err_(err) {}

// An empty message from the window means success. The size comes from the engine's display, so
// that must be settled before this call.
int WindowControls::Open(const std::vector<std::string>& files) {
    const int32_t width = engine_.GetDisplay().GetWidth();
    const int32_t height = engine_.GetDisplay().GetHeight();
    if (std::string e = window_.Open("shmup - " + options_.scene, width, height, options_.scale).GetMessage(); !e.empty()) {
        err_ << e << "\n";
        return window_.NoUsableDisplay() ? 2 : 1;
    }
    ReportSize("window: \"" + window_.GetVideoDriver() + "\" video driver");
    Watch(options_.scene, files);
    // Scenes loaded later (input scripts, scene actions) become the one F5 reloads and --watch follows.
    platform::SceneLoader::InstallSceneFactory(engine_, registry_,
                                               [this](const std::string& path, const platform::SceneLoadResult& r) {
                                                   if (r.scene) {
                                                       Watch(path, r.files);
                                                   }
                                               });
    return 0;
}

// Works out the same fit as the window for the present output size, so the line tells the scale
// actually in use: `what`, the output size, the frame size and the factor.
void WindowControls::ReportSize(const std::string& what) {
    const int32_t width = engine_.GetDisplay().GetWidth();
    const int32_t height = engine_.GetDisplay().GetHeight();
    int32_t outW = 0;
    int32_t outH = 0;
    window_.GetOutputSize(outW, outH);
    const platform::WindowView view = platform::FitWindowView(width, height, outW, outH, options_.scale);
    err_ << what << ", " << outW << "x" << outH << ", the " << width << "x" << height << " frame at " << view.scale
         << "x\n";
}

// Replaces the whole list and takes the present file times as the baseline, so only edits made
// after this call count as changes. The next check is a full interval away.
void WindowControls::Watch(const std::string& scene, const std::vector<std::string>& files) {
    scene_ = scene;
    watched_.clear();
    for (const auto& f : files) {
        watched_.emplace_back(f, ModificationTime(f));
    }
    nextPoll_ = std::chrono::steady_clock::now() + kWatchInterval;
}

// Goes through all files without stopping at the first change. Otherwise two files saved together
// would cause two reloads, one per poll.
bool WindowControls::WatchedFilesChanged() {
    bool changed = false;
    for (auto& [file, time] : watched_) {
        const auto now = ModificationTime(file);
        // Compares optionals: a file that vanishes counts as a change, one that stays missing does
        // not, and its return counts again.
        if (now != time) {
            // Remembered even when the reload is refused, so that only the next edit tries again.
            time = now;
            changed = true;
        }
    }
    return changed;
}

// Loads into a separate result first, so the running scene is replaced only when the new one is
// complete. The pause state is left as it is.
void WindowControls::Reload(const std::string& why) {
    platform::SceneLoadResult r = platform::SceneLoader::Load(engine_, registry_, scene_);
    if (!r.scene) {
        refusal_.clear();
        refusal_.push_back("RELOAD REFUSED:");
        for (const auto& d : r.diagnostics) {
            err_ << d.ToString() << "\n";
            refusal_.push_back(d.pointer + ": " + d.message);
        }
        err_ << "reload (" << why << ") refused: " << r.diagnostics.size()
             << (r.diagnostics.size() == 1 ? " problem" : " problems") << "; the scene runs on as it was\n";
        return;
    }
    refusal_.clear();
    platform::SceneLoader::LogDiagnostics(engine_.GetLog(), r.diagnostics);  // warnings alone
    // A replay loads the scene from disk before its first frame anyway; later reloads are loads at the end
    // of the frame before.
    if (recorder_ && ranFrames_ > 0) {
        recorder_->Load(ranFrames_, scene_);
    }
    // Only the scene pointer is moved out of `r`; its file list is still used on the next line, as
    // the reloaded scene may include other files.
    engine_.SetScene(std::move(r.scene));  // a --display size is fixed and holds over the reload
    Watch(scene_, r.files);
    err_ << "reloaded " << scene_ << " (" << why << ") after frame " << ranFrames_ << "\n";
}

// Each pass handles events, then commands, then the watch, and leaves the loop when a frame may
// run. While paused it keeps looping, so closing, reloading and resizing still work.
bool WindowControls::BeforeFrame(int ranFrames) {
    ranFrames_ = ranFrames;
    for (;;) {
        if (!window_.PollEvents(engine_.GetInput()) || StopSignals::Received() != 0) {
            return false;
        }
        if (window_.IsFullscreen() != fullscreen_) {
            fullscreen_ = window_.IsFullscreen();
            err_ << (fullscreen_ ? "fullscreen on" : "fullscreen off") << "\n";
        }
        if (window_.TakeResized()) {
            ReportSize("window resized");
        }
        bool step = false;
        for (const platform::WindowCommand c : window_.TakeCommands()) {
            switch (c) {
            case platform::WindowCommand::TogglePause:
                paused_ = !paused_;
                err_ << (paused_ ? "paused after frame " : "resumed after frame ") << ranFrames_ << "\n";
                break;
            case platform::WindowCommand::Step:
                // Counts only if paused by then: pause followed by step in one batch runs a frame,
                // while step followed by pause does not. Several steps in one batch run a single
                // frame.
                step = step || paused_;
                break;
            case platform::WindowCommand::Reload:
                Reload("F5");
                break;
            }
        }
        if (options_.watch && std::chrono::steady_clock::now() >= nextPoll_) {
            // Counted from now and not from the missed time, so a long frame is not followed by a
            // burst of polls.
            nextPoll_ = std::chrono::steady_clock::now() + kWatchInterval;
            if (WatchedFilesChanged()) {
                Reload("a file changed");
            }
        }
        if (!paused_) {
            return true;
        }
        if (step) {
            err_ << "step to frame " << ranFrames_ + 1 << "\n";
            return true;
        }
        // Shown again on each pass, so that a new pause mark, refusal or window size appears
        // without a frame being run.
        Present(engine_.GetFrameImage());
        (void)window_.Pace(30);
    }
}

// With nothing to overlay, the frame goes straight to the window without a copy.
void WindowControls::Present(const platform::Image& frame) {
    if (!paused_ && refusal_.empty()) {
        window_.Present(frame);
        return;
    }
    // The band is drawn on this copy, because `frame` may be the engine's own image and must not
    // carry the notices.
    shown_ = frame;
    // Pausing before the first frame leaves no image yet, so a black one of the display's size
    // carries the text.
    if (shown_.IsEmpty()) {
        shown_.Resize(engine_.GetDisplay().GetWidth(), engine_.GetDisplay().GetHeight(), {0, 0, 0, 255});
    }
    std::vector<std::string> lines = refusal_;
    // Inserted at the front, so the pause mark stays visible even if the refusal lines run off the
    // image.
    if (paused_) {
        lines.insert(lines.begin(), "PAUSED - P RESUMES, . STEPS");
    }
    DrawBand(shown_, lines);
    window_.Present(shown_);
}

float WindowControls::Pace() { return window_.Pace(engine_.GetTime().GetTargetFrameRate()); }

} // namespace app
