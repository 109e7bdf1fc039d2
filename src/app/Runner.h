#pragma once
/// The command-line runner's work, callable from tests: `run` a scene headless and `check` it.

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Result.h"
#include "platform/math/TextFormat.h"
#include "platform/runtime/Log.h"

namespace app {

struct RunOptions {
    std::string scene;
    int frames = 60;
    float dt = 1.0f / 60.0f;
    std::optional<std::pair<int, int>> display;  ///< overrides the scene's display size
    std::string outDir = ".";
    std::string dumpFile;    ///< empty: no dump
    std::string inputFile;   ///< scripted key presses by frame (empty: none); format in InputScript.h
    bool saveFrames = false; ///< also write every frame under OUT/frames/
    bool window = false;     ///< show the frames in a window; frames 0 then means until it closes
    bool progress = false;   ///< a terminal: redraw a progress line on long runs
    bool quiet = false;      ///< no progress line, and nothing on `out` (the summary and "wrote" lines)
    /// The lowest level of engine log lines shown on `err` (the log and dumps keep every line). The
    /// command line's default is Warning; --quiet makes it Error.
    platform::LogLevel logLevel = platform::LogLevel::Info;
    /// Threads that encode --save-frames files: 0 one per hardware thread, below 0 none (each file is
    /// written on the game thread before the next frame starts).
    int32_t frameWriterThreads = 0;
    bool strict = false;     ///< exit 1 when any error line was logged during the run (for CI)
    int scale = 0;           ///< window: whole factor the frame is enlarged by (0: the largest that fits)
    bool watch = false;      ///< window: reload the scene whenever one of its files changes
    /// Write every input event of the run to this input script (empty: none); `--input` of it replays the run.
    std::string recordInput;
    /// Pinned clock for date stamps ("YYYY-MM-DDTHH:MM:SS"; empty: SOURCE_DATE_EPOCH if set, else the system's).
    std::string clock;
    /// Record frames A to B (both included) with the scene's capture tool, started before A and stopped after B.
    std::optional<std::pair<int, int>> captureFrames;
    int captureScale = 0;    ///< with captureFrames: the recording's size multiplier (0: the tool's own)
};

/// Exit codes: 0 success, 1 a run-time failure (an output that cannot be written, or with `strict` an error
/// line logged), 2 bad input, 130 or 143 when SIGINT or SIGTERM stopped the run (after the current frame,
/// with the recording stopped and the final frame and dump written). The input script is checked before
/// the first frame: its keys, calls and the scenes it loads, and that each call's object is in the scene of
/// that frame.
int RunScene(const RunOptions& options, std::ostream& out, std::ostream& err);
int CheckScene(const std::string& scene, std::ostream& out, std::ostream& err);

struct ListTypesOptions {
    std::string type;   ///< only this type (empty: all); an unknown name is bad input
    bool json = false;  ///< machine-readable: every type, kind, category, description, field and entry point
};
/// Every registered type with its fields: type, default (read from a fresh instance), unit, section and help.
int ListTypes(const ListTypesOptions& options, std::ostream& out, std::ostream& err);
/// Reads SOURCE_DATE_EPOCH (whole seconds since 1970-01-01 00:00:00 UTC, at most the end of year 9999): the
/// moment a run's clock is pinned to, as UTC date and time, so that date-stamped names and texts repeat.
platform::Result<platform::LocalDateTime> ParseSourceDateEpoch(const std::string& text);
/// Reads `--capture-frames A..B` (1 <= A <= B).
platform::Result<std::pair<int, int>> ParseFrameRange(const std::string& text);
/// The pinned clock's start: `clock` ("YYYY-MM-DDTHH:MM:SS") if given, else SOURCE_DATE_EPOCH (`epoch`, a
/// count of seconds, may be null or empty), else none (the system clock).
platform::Result<std::optional<platform::LocalDateTime>> PinnedClockStart(const std::string& clock, const char* epoch);
/// Reads `--display WxH` (each side 1 to the display's maximum).
platform::Result<std::pair<int, int>> ParseDisplaySize(const std::string& text);

} // namespace app
