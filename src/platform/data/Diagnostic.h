#pragma once
/// One problem found in a data file: the file, the JSON pointer of the offending value, and what is wrong.
/// Errors refuse the file; warnings name something the runtime handles by a defined fallback.

#include <string>

namespace platform {

enum class Severity { Error, Warning };

struct Diagnostic {
    std::string file;
    std::string pointer;  ///< JSON pointer; empty for the whole document
    std::string message;
    Severity severity = Severity::Error;

    bool IsError() const { return severity == Severity::Error; }
    /// "FILE: /json/pointer: what is wrong", without the severity.
    std::string Text() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
    /// Text(); a warning reads "FILE: /json/pointer: warning: what is wrong".
    std::string ToString() const {
        return IsError() ? Text() : file + ": " + (pointer.empty() ? "/" : pointer) + ": warning: " + message;
    }
};

} // namespace platform
