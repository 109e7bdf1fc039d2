#pragma once
/// The engine's log: information, warning and error lines, kept in order for tests and dumps, and echoed
/// to an optional sink (the terminal in the runner). It keeps the most recent kMaxLines lines, so that a
/// long session (a recording logs a line per frame) cannot grow without bound; the sink sees every line.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    void Write(LogLevel level, std::string text);

    static constexpr size_t kMaxLines = 100000;

    const std::deque<LogLine>& GetLines() const { return lines_; }
    /// Lines dropped from the front because more than kMaxLines were written.
    size_t GetDroppedCount() const { return dropped_; }
    /// Texts of the lines of one level, in order.
    std::vector<std::string> GetTexts(LogLevel level) const;
    void Clear() {
        lines_.clear();
        dropped_ = 0;
    }
    /// Called for every line as it is written.
    void SetSink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

    static const char* LevelName(LogLevel level);

private:
    std::deque<LogLine> lines_;
    size_t dropped_ = 0;
    std::function<void(const LogLine&)> sink_;
};

} // namespace platform
