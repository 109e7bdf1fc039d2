#pragma once
/// Writes rendered frames to PNG files at a whole multiple of the screen size. A request made during a frame
/// is served at the end of that frame, after rendering, so the file shows that frame. Every requested file is
/// complete on disk after Flush() and before the engine shuts down. A write that fails is logged once with its
/// path and reason; the game goes on.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Image;

class FrameCapture {
public:
    explicit FrameCapture(Engine& engine);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    /// The engine's instance, created on first use.
    static FrameCapture& Of(Engine& engine);

    /// Asks for the current frame at `scale` times the screen size (below 1 counts as 1) to go to `path`.
    void Request(std::string path, int scale);
    /// Waits until every file requested so far is complete on disk.
    void Flush();

private:
    void ServeRequests(const Image& frame);

    struct Pending {
        std::string path;
        int scale;
    };
    Engine& engine_;
    std::vector<Pending> pending_;
    int listenerId_ = 0;
};

} // namespace platform
