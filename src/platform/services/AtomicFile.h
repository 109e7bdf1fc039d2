#pragma once
/// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside the
/// target (named TARGET.tmpPID_K), which is then renamed over it.

#include <cstddef>
#include <string>

#include "platform/base/Status.h"

namespace platform {

/// How an AtomicFile write guards the file.
struct AtomicFileOptions {
    /// fsync the file before the rename and its folder after it, so that the new content survives a power
    /// cut. Costs a few milliseconds per file: meant for settings, logs and dumps, not for every frame.
    bool durable = false;
    /// Fail when the file's folder is a symbolic link (the folder is opened without following links and
    /// the file is created and renamed inside that handle).
    bool refuseLinkedFolder = false;
};

class AtomicFile {
public:
    /// Fails with "PATH: reason".
    static Status Write(const std::string& path, const void* data, size_t size, const AtomicFileOptions& options = {});
    static Status WriteText(const std::string& path, const std::string& text, const AtomicFileOptions& options = {}) {
        return Write(path, text.data(), text.size(), options);
    }
    /// Removes the temporaries in `folder` left by writers that are gone (processes no longer running).
    /// Temporaries of this process and of live ones are kept: their writes may still be under way.
    /// Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& folder);
    /// True when `name` has the temporaries' form (anything, then ".tmp", digits, "_", digits); sets `pid`.
    static bool IsTemporaryName(const std::string& name, long& pid);
};

} // namespace platform
