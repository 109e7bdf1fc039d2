#pragma once
/// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside the
/// target, which is then renamed over it.

#include <cstddef>
#include <string>

namespace platform {

class AtomicFile {
public:
    /// Returns an empty string on success, otherwise "PATH: reason".
    static std::string Write(const std::string& path, const void* data, size_t size);
    static std::string WriteText(const std::string& path, const std::string& text) {
        return Write(path, text.data(), text.size());
    }
};

} // namespace platform
