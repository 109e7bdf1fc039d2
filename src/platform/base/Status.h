#pragma once
/// The outcome of a fallible call that yields nothing: ok, or the message saying what went wrong (for file
/// work "PATH: reason"). Every function that can fail at run time returns this or a Result<T>, never an
/// empty-on-success string.

#include <string>
#include <utility>

#include "platform/base/Assert.h"

namespace platform {

class [[nodiscard]] Status {
public:
    /// Ok.
    Status() = default;
    static Status Ok() { return {}; }
    /// A failure; `message` must not be empty (an empty message would read as ok).
    static Status Error(std::string message) {
        SHMUP_ASSERT(!message.empty(), "a failed Status needs a message");
        Status s;
        s.message_ = message.empty() ? std::string("unknown error") : std::move(message);
        return s;
    }

    bool IsOk() const { return message_.empty(); }
    explicit operator bool() const { return IsOk(); }
    /// What went wrong; empty when ok.
    const std::string& GetMessage() const { return message_; }

private:
    std::string message_;
};

} // namespace platform
