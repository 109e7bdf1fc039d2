#pragma once
/// Reading a whole file that a user names (scenes, materials, texts, input scripts) with the guards every
/// such reader needs: only regular files, and at most a fixed size, also when the file grows while read.

#include <cstdint>
#include <string>

#include "platform/base/Result.h"

namespace platform {

class BoundedFile {
public:
    /// Largest file read by default.
    static constexpr uintmax_t kMaxBytes = 64u * 1024u * 1024u;

    /// The whole of `path`, or the problem without the file name, naming the file by `noun` ("cannot open
    /// the scene file", "the scene file is not a regular file", "the scene file is larger than 64 MiB (the
    /// limit)", "cannot read the scene file").
    static Result<std::string> Read(const std::string& path, const std::string& noun, uintmax_t maxBytes = kMaxBytes);
};

} // namespace platform
