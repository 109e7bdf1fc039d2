#pragma once
/// Writes rendered frames to PNG files at a whole multiple of the screen size. A request made during a frame
/// is served at the end of that frame, after rendering, so the file shows that frame. Encoding and writing
/// run on worker threads (CaptureWriter); every requested file is complete on disk after Flush() (for a
/// request of the frame still running: at the end of that frame) and before the engine shuts down. A write
/// that fails is logged once with its path and reason, on the main thread; the game goes on.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Image.h"

namespace platform {

class CaptureWriter;
struct CaptureTally;
class Engine;

class FrameCapture {
public:
    explicit FrameCapture(Engine& engine);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    /// The engine's instance, created on first use.
    static FrameCapture& Of(Engine& engine);

    /// Asks for the current frame at `scale` times the screen size (below 1 counts as 1) to go to `path`.
    /// `tally` (optional) counts whether the file was written; it is final when WhenWritten's call runs.
    void Request(std::string path, int scale, std::shared_ptr<CaptureTally> tally = nullptr);
    /// Waits until every file requested so far is complete on disk. Requests of the frame still running
    /// cannot be written before it is rendered: the end of this frame writes them and waits for them.
    void Flush();
    /// Runs `done` on this thread once every file requested so far is complete on disk or has failed (and
    /// its failure was logged): at once when no request of the running frame waits, else at its end.
    void WhenWritten(std::function<void()> done);
    /// Files written completely so far.
    int GetWrittenCount() const;

private:
    void ServeRequests(const Image& frame);
    void RunWhenWritten();

    struct Pending {
        std::string path;
        int scale;
        std::shared_ptr<CaptureTally> tally;
    };
    Engine& engine_;
    std::vector<Pending> pending_;
    int listenerId_ = 0;
    bool flushAtFrameEnd_ = false;
    std::vector<std::function<void()>> whenWritten_; ///< run after the next flush
    std::unique_ptr<CaptureWriter> writer_;
    std::shared_ptr<FrameCapture*> self_; ///< lets the shutdown hook see that this instance is gone

    /// Frame copies handed to the writer come back here when its workers are done with them.
    struct FramePool : std::enable_shared_from_this<FramePool> {
        static constexpr size_t kMaxFree = 4;
        std::mutex mutex;
        std::vector<std::unique_ptr<Image>> free;
        std::shared_ptr<const Image> Copy(const Image& frame);
    };
    std::shared_ptr<FramePool> pool_;
};

} // namespace platform
