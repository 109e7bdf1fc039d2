#pragma once
/// Writes every input feed of a session as input-script lines (InputScript.h), so that `run --input` plays
/// the session again frame for frame: keys, input-map buttons and axes, game controllers, mouse buttons,
/// the pointer, the touch, scene loads, calls, and the frame delta whenever it changes (a window's follows
/// the wall clock). Input and InputMap report their feeds here; the runner stamps them with the frame they
/// reach: a feed after frame N ran (or during a pause after it) belongs to frame N + 1.
///
/// The text is kept in memory (a line is some 20 bytes; an hour of play with a moving mouse stays in the
/// megabytes) and written once, atomically, at the end of the run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Status.h"
#include "platform/math/Vector2.h"

namespace platform {

class InputRecorder {
public:
    /// `path` is the file Save writes; scene paths of loads are written relative to its folder.
    explicit InputRecorder(std::string path);

    /// Feeds from now on reach `frame` (1 is the first frame of the run).
    void SetFrame(int64_t frame) { frame_ = frame; }
    int64_t GetFrame() const { return frame_; }
    /// The delta of the frame about to run; written when it differs from the last one written.
    void FrameDelta(float seconds);
    /// One command without its frame number ("keydown space", "axis horizontal -1"), stamped with `frame`.
    void Write(int64_t frame, std::string command);
    void Write(std::string command) { Write(frame_, std::move(command)); }
    /// A pointer move; of several moves before one frame only the last matters, so it replaces them.
    void Pointer(Vector2 screen);
    /// A scene load that takes effect at the end of `frame` (a reload between frames N and N + 1 is N's).
    void Load(int64_t frame, const std::string& scene);

    /// The script: a comment line, then the commands sorted by frame, file order within a frame, then (with
    /// `frames` of 0 or more) a comment "# FRAMES frames ran" that tells a replay's --frames.
    std::string GetText(int64_t frames = -1) const;
    /// The file the script belongs in (the runner writes GetText there, atomically).
    const std::string& GetPath() const { return path_; }

    /// Shortest text that reads back to the same float.
    static std::string Number(float value);

private:
    std::string path_;
    std::string folder_;
    int64_t frame_ = 1;
    std::vector<std::pair<int64_t, std::string>> lines_;
    size_t lastPointer_ = SIZE_MAX;  // index of a pointer line of the current frame, while it is the last line
    bool haveDelta_ = false;
    float delta_ = 0.0f;
};

} // namespace platform
