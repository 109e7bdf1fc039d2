#pragma once
/// The runner's window and its keys between frames: pause (P), one frame at a time while paused (period),
/// reload of the scene from disk (F5, and with --watch whenever one of its files changes; a refused reload
/// keeps the old scene and shows why). Fullscreen (F11, Alt+Enter) is the window's own. Status lines go to
/// the error stream; docs/input-and-window.md lists them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/runtime/Image.h"
#include "platform/runtime/Window.h"

namespace platform {
class Engine;
class InputRecorder;
class Registry;
}

namespace app {

class WindowControls {
public:
    /// Keeps references to everything given; all must outlive it.
    WindowControls(platform::Engine& engine, const platform::Registry& registry, const RunOptions& options,
                   std::ostream& err);
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    /// Opens the window for the engine's display and reports its video driver. `files` are the loaded
    /// scene's (SceneLoadResult::files), watched with --watch. Returns 0, else the exit status: 2 when there
    /// is no real display to open it on, 1 for other failures.
    int Open(const std::vector<std::string>& files);
    /// Game controllers, the mouse and touches reach `map` through its bindings.
    void AttachInputMap(platform::InputMap& map) { window_.AttachInputMap(map); }
    /// Between frames: handles window keys and the watch, and waits while paused (showing the last frame)
    /// until resumed, stepped, closed or stopped. Returns false once the window closed or a stop signal
    /// came. `ranFrames` is the number of the last frame run.
    bool BeforeFrame(int ranFrames);
    /// Shows the frame, with the pause mark and the reasons of a refused reload over it.
    void Present(const platform::Image& frame);
    /// Frame time for the frame that follows, from the wall clock (see Window::Pace).
    float Pace();

    bool IsPaused() const { return paused_; }
    /// Successful reloads are written to `recorder` as loads at the end of the frame before (nullptr: none).
    void SetRecorder(platform::InputRecorder* recorder) { recorder_ = recorder; }

private:
    void Reload(const std::string& why);
    void ReportSize(const std::string& what);
    void Watch(const std::string& scene, const std::vector<std::string>& files);
    bool WatchedFilesChanged();

    platform::Engine& engine_;
    const platform::Registry& registry_;
    const RunOptions& options_;
    std::ostream& err_;
    platform::Window window_;
    platform::Image shown_;
    std::string scene_;
    std::vector<std::pair<std::filesystem::path, std::optional<std::filesystem::file_time_type>>> watched_;
    std::chrono::steady_clock::time_point nextPoll_;
    std::vector<std::string> refusal_;  // reasons of the last refused reload, until one succeeds
    bool paused_ = false;
    bool fullscreen_ = false;
    int ranFrames_ = 0;
    platform::InputRecorder* recorder_ = nullptr;
};

} // namespace app
