#pragma once
/// One problem found in a data file: the file, the JSON pointer of the offending value, and what is wrong.
/// Errors refuse the file; warnings are reported and the file is still accepted.

#include <string>

namespace platform {

enum class Severity { Error, Warning };

struct Diagnostic {
    std::string file;
    std::string pointer;  ///< JSON pointer; empty for the whole document
    std::string message;
    Severity severity = Severity::Error;

    /// "FILE: /json/pointer: what is wrong" ("FILE: /json/pointer: warning: what is odd" for warnings)
    std::string ToString() const {
        return file + ": " + (pointer.empty() ? "/" : pointer) + ": " +
               (severity == Severity::Warning ? "warning: " : "") + message;
    }
};

} // namespace platform
