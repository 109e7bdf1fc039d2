#pragma once
/// One problem found in a data file: the file, the JSON pointer of the offending value, and what is wrong.

#include <string>

namespace platform {

struct Diagnostic {
    std::string file;
    std::string pointer;  ///< JSON pointer; empty for the whole document
    std::string message;

    /// "FILE: /json/pointer: what is wrong"
    std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

} // namespace platform
