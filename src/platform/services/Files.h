#pragma once
/// Folders and whole text files under one root (the runner's --out folder, "." by default). Game code names
/// files by relative paths; this resolves them against the root, so a run never writes outside it.

#include <string>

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

    bool FolderExists(const std::string& relative) const;
    /// True when the folder exists and holds at least one entry.
    bool FolderHasEntries(const std::string& relative) const;
    /// Creates the folder and its parents when missing. Returns an empty string on success, otherwise
    /// "PATH: reason" (for example when a file stands where the folder should be).
    std::string CreateFolder(const std::string& relative) const;
    /// Writes `text` as the whole file, bytes unchanged (UTF-8 without a byte-order mark), replacing any
    /// earlier file atomically. Returns an empty string on success, otherwise "PATH: reason".
    std::string WriteText(const std::string& relative, const std::string& text) const;

private:
    std::string root_;
};

} // namespace platform
