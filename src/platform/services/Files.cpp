/*
 * Maps relative names onto a root folder and does the folder checks, folder creation and text
 * writes there. WalkFolders is the shared core: it goes down from the root one level at a time and
 * stops at the first link or non-folder. FolderExists, CreateFolder and WriteText rely on it, and
 * the other folder queries go through FolderExists. Copies of an instance share one count of
 * written files.
 */
#include "platform/services/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/runtime/Services.h"
#include "platform/services/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

Files& Files::Of(Services& services) {
    return services.GetOrCreate<Files>([] { return std::make_unique<Files>("."); });
}

std::string Files::Resolve(const std::string& relative) const {
    const fs::path p(relative);
    if (p.is_absolute() || root_.empty() || root_ == ".") {
        return relative;
    }
    return (fs::path(root_) / p).string();
}

Status Files::WalkFolders(const std::string& relative, bool create, bool* linked) const {
    const fs::path rel(relative);
    fs::path at;
    if (!rel.is_absolute() && !root_.empty() && root_ != ".") {
        at = root_;
        std::error_code ec;
        // The root is tested with is_directory, which follows links, so a linked root is accepted;
        // the lstat checks start one level below it.
        if (create && !fs::is_directory(at, ec)) {
            fs::create_directories(at, ec);
            if (ec) {
                return Status::Error(at.string() + ": " + ec.message());
            }
        }
    }
    // Each level is checked with lstat, so a link standing for a folder is seen, never followed.
    for (const fs::path& part : rel) {
        if (part.empty() || part == ".") {
            continue;
        }
        at = at.empty() ? part : at / part;
        const std::string path = at.string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                if (linked) {
                    *linked = true;
                }
                return Status::Error(
                    path + ": a symbolic link stands where the folder should be; files are not written through links");
            }
            if (!S_ISDIR(st.st_mode)) {
                return Status::Error(path + ": a file stands where the folder should be");
            }
            continue;
        }
        // Only a missing level with create set goes on to mkdir; any other lstat error, such as
        // denied permission, ends the walk.
        if (errno != ENOENT || !create) {
            return Status::Error(path + ": " + std::strerror(errno));
        }
        // EEXIST is accepted because another process may create the folder after the lstat above.
        // The second lstat then checks what really stands there, as it could also be a file or a
        // link.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            return Status::Error(path + ": " + std::strerror(errno));
        }
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return Status::Error(path + ": the folder could not be created");
        }
    }
    return Status::Ok();
}

bool Files::FolderExists(const std::string& relative) const {
    std::error_code ec;
    // Both tests are needed: is_directory alone would accept a link to a folder, and the walk
    // alone returns Ok for "." even when the root is missing.
    return fs::is_directory(Resolve(relative), ec) && WalkFolders(relative, false).IsOk();
}

bool Files::FolderHasEntries(const std::string& relative) const {
    if (!FolderExists(relative)) {
        return false;
    }
    std::error_code ec;
    fs::directory_iterator it(Resolve(relative), ec);
    return !ec && it != fs::directory_iterator();
}

bool Files::FileExists(const std::string& relative) const {
    struct stat st {};
    return ::lstat(Resolve(relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status Files::CreateFolder(const std::string& relative) const {
    return WalkFolders(relative, true);
}

int Files::RemoveStaleTemporaries(const std::string& relative) const {
    return FolderExists(relative) ? AtomicFile::RemoveStaleTemporaries(Resolve(relative)) : 0;
}

Status Files::WriteText(const std::string& relative, const std::string& text) const {
    const std::string path = Resolve(relative);
    const fs::path folder = fs::path(relative).parent_path();
    if (!folder.empty()) {
        bool linked = false;
        // Only a link stops the write here. Other walk failures, such as a missing folder, are
        // left to the write below, whose status is returned. The walk covers the levels above the
        // file's own folder, which refuseLinkedFolder does not name.
        if (Status s = WalkFolders(folder.string(), false, &linked); linked) {
            return Status::Error(path + ": " + s.GetMessage());
        }
    }
    Status s = AtomicFile::WriteText(path, text, AtomicFileOptions{.durable = true, .refuseLinkedFolder = true});
    *written_ += s ? 1 : 0;
    return s;
}

} // namespace platform
