#pragma once
/// The engine's log: information, warning and error lines, kept in order for tests and dumps, and echoed
/// to an optional sink (the terminal in the runner).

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

    const std::vector<LogLine>& GetLines() const { return lines_; }
    /// Texts of the lines of one level, in order.
    std::vector<std::string> GetTexts(LogLevel level) const;
    void Clear() { lines_.clear(); }
    /// Called for every line as it is written.
    void SetSink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

    static const char* LevelName(LogLevel level);

private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
};

} // namespace platform
