#pragma once
/// Folders and whole text files under one root (the runner's --out folder, "." by default). Game code names
/// files by relative paths; this resolves them against the root, so a run never writes outside it. Folders
/// under the root are never followed through symbolic links: a link where a folder should be is refused,
/// so a planted link cannot send the files elsewhere (the root itself may be a link: it is the user's).

#include <memory>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class Services;

class Files {
public:
    explicit Files(std::string root = ".") : root_(std::move(root)) {}

    /// The instance among `services`, created with root "." on first use.
    static Files& Of(Services& services);

    const std::string& GetRoot() const { return root_; }
    /// `relative` under the root (an absolute path stays as it is).
    std::string Resolve(const std::string& relative) const;

    /// True when the folder and every folder between it and the root are real folders (no links).
    bool FolderExists(const std::string& relative) const;
    /// True when the folder exists (as FolderExists) and holds at least one entry.
    bool FolderHasEntries(const std::string& relative) const;
    /// True when a regular file of that name exists (a link of that name is not followed and does not count).
    bool FileExists(const std::string& relative) const;
    /// Creates the folder and its parents when missing. Fails with "PATH: reason" (for example when a file
    /// or a symbolic link stands where a folder should be).
    Status CreateFolder(const std::string& relative) const;
    /// Removes temporaries that interrupted writers of other processes left in the folder (see
    /// AtomicFile). Returns how many were removed.
    int RemoveStaleTemporaries(const std::string& relative) const;
    /// Writes `text` as the whole file, bytes unchanged (UTF-8 without a byte-order mark), replacing any
    /// earlier file atomically and durably (flushed to disk before it replaces the old one). Fails with
    /// "PATH: reason".
    Status WriteText(const std::string& relative, const std::string& text) const;
    /// Text files written so far, by this instance and its copies.
    int GetWrittenCount() const { return *written_; }

private:
    /// Walks the folders of `relative` below the root; with `create`, makes the missing ones. `linked`, when
    /// given, tells whether the walk stopped at a symbolic link.
    Status WalkFolders(const std::string& relative, bool create, bool* linked = nullptr) const;

    std::string root_;
    std::shared_ptr<int> written_ = std::make_shared<int>(0);  ///< shared: callers keep copies
};

} // namespace platform
