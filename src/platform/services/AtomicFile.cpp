/*
 * Replaces a file in one step: the bytes go to a temporary in the target's folder, which is then
 * renamed over the target, so a reader opening the path finds the old content or the new, not a
 * part. Creation, rename and removal all work relative to one open folder descriptor, so they stay
 * in the same folder even if its path changes meanwhile. The temporary's name carries the process
 * id, which the cleanup reads back to find leftovers of processes that have ended.
 */
#include "platform/services/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// Owns one descriptor, with -1 for none, and closes it on Reset or destruction. Release gives it
// up unclosed, for a caller that needs the result of close.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

} // namespace

Status AtomicFile::Write(const std::string& path, const void* data, size_t size, const AtomicFileOptions& options) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const std::string name = target.filename().string();
    int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    if (options.refuseLinkedFolder) {
        folderFlags |= O_NOFOLLOW;
    }
    const Fd dir(::open(folder.c_str(), folderFlags));
    if (dir.Get() < 0) {
        // Saved at once, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat st {};
        if (options.refuseLinkedFolder && ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            return Status::Error(path + ": its folder is a symbolic link; files are not written through links");
        }
        return Status::Error(Reason(path, error));
    }
    // O_EXCL and O_NOFOLLOW: a file or link planted under the temporary's name is never written through.
    std::string temp;
    Fd file;
    for (int attempt = 0; attempt < 100 && file.Get() < 0; ++attempt) {
        temp = name + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        file.Reset(::openat(dir.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        // Only a name already taken is worth another try with the next counter value. Reset closes
        // nothing here, as file held -1, so errno is still the one from openat.
        if (file.Get() < 0 && errno != EEXIST) {
            break;
        }
    }
    if (file.Get() < 0) {
        return Status::Error(Reason(path, errno));
    }
    // The error is passed by value, so errno is read before close and unlinkat can change it.
    auto fail = [&](int error) {
        file.Reset();
        ::unlinkat(dir.Get(), temp.c_str(), 0);
        return Status::Error(Reason(path, error));
    };
    const auto* p = static_cast<const char*>(data);
    size_t left = size;
    // write may take only part: if 4 of 10 bytes are accepted, the next round sends 6 from p + 4.
    // A size of 0 skips the loop and produces an empty file.
    while (left > 0) {
        const ssize_t n = ::write(file.Get(), p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (options.durable && ::fsync(file.Get()) != 0) {
        return fail(errno);
    }
    // Closed before the rename because close can still report a failed write. Release comes first
    // so that fail does not close the descriptor again.
    if (::close(file.Release()) != 0) {
        return fail(errno);
    }
    if (::renameat(dir.Get(), temp.c_str(), dir.Get(), name.c_str()) != 0) {
        return fail(errno);
    }
    if (options.durable) {
        // The rename itself is only durable once the folder's entry list is on disk.
        const Fd sync(::openat(dir.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // EINVAL is accepted because some file systems cannot sync a folder. An error returned
        // here comes after the rename, so the target already has the new content.
        if (sync.Get() < 0 || (::fsync(sync.Get()) != 0 && errno != EINVAL)) {
            return Status::Error(Reason(path, errno));
        }
    }
    return Status::Ok();
}

bool AtomicFile::IsTemporaryName(const std::string& name, long& pid) {
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) {
        return false;
    }
    const size_t underscore = name.find('_', at + 4);
    auto digits = [&](size_t from, size_t to) {
        if (from >= to) {
            return false;
        }
        for (size_t i = from; i < to; ++i) {
            if (name[i] < '0' || name[i] > '9') {
                return false;
            }
        }
        return true;
    };
    // "save.tmp123_7" passes and gives pid 123; "save.tmp_7" fails for want of a pid. The limit of
    // 9 digits keeps stol within the range of long. On false, pid is left untouched.
    if (underscore == std::string::npos || !digits(at + 4, underscore) || !digits(underscore + 1, name.size()) ||
        underscore - (at + 4) > 9) {
        return false;
    }
    pid = std::stol(name.substr(at + 4, underscore - (at + 4)));
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& folder) {
    const Fd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dirFd.Get() < 0) {
        return 0;
    }
    // closedir closes the descriptor its stream was given and dirFd closes its own, so the stream
    // gets a duplicate.
    DIR* dir = ::fdopendir(::dup(dirFd.Get()));
    if (!dir) {
        return 0;
    }
    int removed = 0;
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        // Temporaries of this process are skipped, as another thread may be writing one. For other
        // pids, signal 0 below delivers nothing and only tests whether the process exists; pid 0
        // would mean the caller's process group, so it is not asked about and its file counts as
        // stale.
        if (!IsTemporaryName(entry->d_name, pid) || pid == self) {
            continue;
        }
        // Still running (or not ours to signal): its write may be under way.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) {
            continue;
        }
        if (::unlinkat(dirFd.Get(), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
