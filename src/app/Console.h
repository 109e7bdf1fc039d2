#pragma once
/// What a run shows on the terminal: the engine's log lines from a chosen level up (the log itself keeps
/// every line, for dumps), a one-line progress display redrawn in place on long runs (terminals only, never
/// in pipes), and the closing summary. Used on the game thread only.

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/runtime/Log.h"

namespace app {

class Console {
public:
    struct Options {
        platform::LogLevel level = platform::LogLevel::Info;  ///< the lowest level of lines shown
        bool progress = false;                                ///< a terminal: redraw a progress line
    };
    /// Where the run stands, for the progress line.
    struct Status {
        int frame = 0;
        int frames = 0;        ///< frames to run; 0: until the window closes
        float gameTime = 0;    ///< seconds
        int files = 0;         ///< files written so far
    };
    /// Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    /// `clock` defaults to the steady clock.
    Console(std::ostream& terminal, Options options, Clock clock = {});

    /// Counts `line` by level, and prints it when its level is shown (over the progress line, which the
    /// next Progress draws again).
    void Show(const platform::LogLine& line);
    /// Redraws the progress line once the run has taken a second, then at most ten times a second.
    void Progress(const Status& status);
    /// Clears the progress line, if one is shown.
    void EndProgress();

    int GetWarnings() const { return warnings_; }
    int GetErrors() const { return errors_; }
    /// Seconds since construction.
    double GetElapsed() const;

    /// The closing line: "1100 frames (18.33 s of game time) in 1.95 s, 2093 files written, 0 warnings,
    /// 0 errors".
    static std::string Summary(int frames, float gameTime, double seconds, int files, int warnings, int errors);
    /// The level a --log-level name denotes (error, warning, info); false when unknown.
    static bool ParseLevel(const std::string& name, platform::LogLevel& out);

private:
    std::ostream& terminal_;
    Options options_;
    Clock clock_;
    double start_ = 0;
    double lastDraw_ = -1;
    int lastFrame_ = 0;
    int fps_ = 0;
    bool drawn_ = false;
    int warnings_ = 0;
    int errors_ = 0;
};

} // namespace app
