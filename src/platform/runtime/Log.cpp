/*
 * Appends each line to a deque, hands it to the sink, and then trims the oldest line.
 */
#include "platform/runtime/Log.h"

namespace platform {

void Log::Write(LogLevel level, std::string text) {
    lines_.push_back({level, std::move(text)});
    if (sink_) {
        sink_(lines_.back());
    }
    // Each call adds one line, so dropping one is enough to hold the limit.
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
        ++dropped_;
    }
}

std::vector<std::string> Log::GetTexts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        if (l.level == level) {
            out.push_back(l.text);
        }
    }
    return out;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumeration.
    return "info";
}

} // namespace platform
