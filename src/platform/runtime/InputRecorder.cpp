/*
 * Collects commands in memory as pairs of frame number and text, in the order they arrive, and
 * turns them into a script on request. The frame set last stamps commands that carry none of their
 * own. Repeated deltas and superseded pointer moves are dropped on the way in; sorting waits until
 * GetText.
 */
#include "platform/runtime/InputRecorder.h"

#include <algorithm>
#include <filesystem>

#include "platform/math/TextFormat.h"

namespace platform {

namespace fs = std::filesystem;

InputRecorder::InputRecorder(std::string path) : path_(std::move(path)) {
    // The folder is made absolute once, so a later change of working directory does not affect it.
    std::error_code ec;
    folder_ = fs::absolute(fs::path(path_), ec).parent_path().lexically_normal().string();
}

std::string InputRecorder::Number(float value) { return FormatShortest(value); }

void InputRecorder::FrameDelta(float seconds) {
    if (haveDelta_ && seconds == delta_) {
        return;
    }
    haveDelta_ = true;
    delta_ = seconds;
    Write("dt " + Number(seconds));
}

void InputRecorder::Write(int64_t frame, std::string command) {
    lines_.emplace_back(frame, std::move(command));
    // Any new line ends the run of replaceable pointer moves: move, click, move keeps all three,
    // so the click replays at its own position.
    lastPointer_ = SIZE_MAX;
}

void InputRecorder::Pointer(Vector2 screen) {
    std::string command = "pointer " + Number(screen.x) + " " + Number(screen.y);
    if (!lines_.empty() && lastPointer_ == lines_.size() - 1 && lines_[lastPointer_].first == frame_) {
        lines_[lastPointer_].second = std::move(command);
        return;
    }
    Write(std::move(command));
    // Must follow Write, which resets this index.
    lastPointer_ = lines_.size() - 1;
}

void InputRecorder::Load(int64_t frame, const std::string& scene) {
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(scene), ec).lexically_normal();
    // Relative to the script while the scene lies below its folder, so that the two can move together.
    const fs::path relative = full.lexically_relative(folder_);
    // An empty result means no relative path exists, for example across drives.
    const bool below = !relative.empty() && *relative.begin() != "..";
    Write(frame, "load " + (below ? relative : full).generic_string());
}

std::string InputRecorder::GetText(int64_t frames) const {
    std::vector<std::pair<int64_t, std::string>> sorted = lines_;
    // Load can stamp an earlier frame than lines already stored; the stable sort moves such lines
    // back without reordering commands within a frame.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = "# recorded input: run --input this file to play the session again\n";
    for (const auto& [frame, command] : sorted) {
        text += std::to_string(frame) + " " + command + "\n";
    }
    if (frames >= 0) {
        text += "# " + std::to_string(frames) + " frames ran\n";
    }
    return text;
}

} // namespace platform
