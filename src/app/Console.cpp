/*
 * Shows a run's log lines and progress on one terminal stream. Show and Progress share `drawn_`,
 * which says whether a progress line occupies the current row; Show and EndProgress erase that row
 * first, so log lines and later output start on an empty one. Frame rates are measured between
 * draws with the injected clock.
 */
#include "app/Console.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "platform/math/TextFormat.h"

namespace app {

namespace {

constexpr double kQuietStart = 1.0;     // short runs finish before the progress line would help
constexpr double kRedrawInterval = 0.1;
// Returns to the first column and erases the rest, so a shorter line leaves no remains of a longer
// one.
constexpr const char* kClearLine = "\r\x1b[K";

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

} // namespace

Console::Console(std::ostream& terminal, Options options, Clock clock)
    : terminal_(terminal), options_(options), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    // Read after the default is in place, since calling an empty std::function throws.
    start_ = clock_();
}

double Console::GetElapsed() const { return clock_() - start_; }

void Console::Show(const platform::LogLine& line) {
    // Counted before the filter below: with --log-level error, hidden warnings still appear in the
    // summary.
    warnings_ += line.level == platform::LogLevel::Warning;
    errors_ += line.level == platform::LogLevel::Error;
    if (line.level < options_.level) {
        return;
    }
    if (drawn_) {
        terminal_ << kClearLine;
        drawn_ = false;
    }
    terminal_ << platform::Log::LevelName(line.level) << ": " << line.text << "\n";
}

void Console::Progress(const Status& s) {
    if (!options_.progress) {
        return;
    }
    const double now = clock_();
    if (now - start_ < kQuietStart || (lastDraw_ >= 0 && now - lastDraw_ < kRedrawInterval && drawn_)) {
        return;
    }
    // The rate over the last tenth of a second or more; a redraw sooner (after a log line) keeps the last one.
    const double span = now - (lastDraw_ >= 0 ? lastDraw_ : start_);
    // The first span runs from construction: 90 frames after 1.5 s give 60 fps. A redraw after
    // only 0.04 s leaves the stored time and frame alone too, so the next rate covers the whole
    // stretch.
    if (span >= kRedrawInterval) {
        fps_ = static_cast<int>(std::lround((s.frame - lastFrame_) / span));
        lastDraw_ = now;
        lastFrame_ = s.frame;
    }
    terminal_ << kClearLine << "frame " << s.frame;
    if (s.frames > 0) {
        terminal_ << "/" << s.frames;
    }
    // The line ends without a newline, so it is flushed to appear at once.
    terminal_ << "  game time " << platform::FormatFixed(s.gameTime, 2) << " s  " << fps_ << " fps  "
              << Plural(s.files, "file", "files") << std::flush;
    drawn_ = true;
}

void Console::EndProgress() {
    if (drawn_) {
        terminal_ << kClearLine << std::flush;
        drawn_ = false;
    }
}

std::string Console::Summary(int frames, float gameTime, double seconds, int files, int warnings, int errors) {
    return Plural(frames, "frame", "frames") + " (" + platform::FormatFixed(gameTime, 2) + " s of game time) in " +
           platform::FormatFixed(static_cast<float>(seconds), 2) + " s, " + Plural(files, "file", "files") +
           " written, " + Plural(warnings, "warning", "warnings") + ", " + Plural(errors, "error", "errors");
}

bool Console::ParseLevel(const std::string& name, platform::LogLevel& out) {
    for (platform::LogLevel level : {platform::LogLevel::Error, platform::LogLevel::Warning, platform::LogLevel::Info}) {
        if (name == platform::Log::LevelName(level)) {
            out = level;
            return true;
        }
    }
    // `out` is untouched here, so the caller's preset level stands.
    return false;
}

} // namespace app
