/*
 * Construction does all the work: a child apt-get fills a temporary folder, each archive is
 * unpacked into its `root` subfolder, and the .xml files under two fixed folders there become a
 * sorted list. The first failing step ends the sequence and leaves its reason in the error string,
 * so check that before using the list. The paths point into the temporary folder and go stale when
 * this object is destroyed.
 */
#pragma once
// The BulletML patterns that Debian ships (the reference library's samples and a game's data), fetched
// with apt-get download into a temporary folder at test time. Test input only: nothing is kept.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace testsupport {

class BulletCorpus {
public:
    /// Downloads and unpacks the packages; on failure `Error()` says why and `Files()` is empty.
    BulletCorpus() {
        namespace fs = std::filesystem;
        if (!Run({"apt-get", "download", "-q", "libbulletml-dev", "noiz2sa-data"}, dir_.Path())) {
            error_ = "apt-get download libbulletml-dev noiz2sa-data failed (no package archive reachable?)";
            return;
        }
        for (const auto& e : fs::directory_iterator(dir_.Path())) {
            // Unpacking creates `root` inside the folder being walked; whether the walk then meets
            // it is unspecified, and the extension test skips it either way.
            if (e.path().extension() == ".deb" &&
                !Run({"dpkg-deb", "-x", e.path().string(), (dir_.Path() / "root").string()}, dir_.Path())) {
                error_ = "dpkg-deb -x " + e.path().filename().string() + " failed";
                return;
            }
        }
        const fs::path root = dir_.Path() / "root";
        for (const char* folder : {"usr/share/doc/libbulletml-dev/doc/sample", "usr/share/games/noiz2sa"}) {
            std::error_code ec;
            // With the error_code overloads a missing folder yields no files instead of an
            // exception, so the other folder still counts.
            for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
                 it.increment(ec)) {
                if (it->is_regular_file() && it->path().extension() == ".xml") {
                    files_.push_back(it->path());
                }
            }
        }
        // Directory order is unspecified; sorting gives tests a repeatable order.
        std::sort(files_.begin(), files_.end());
        if (files_.empty()) {
            error_ = "the packages hold no .xml patterns where expected";
        }
    }

    const std::vector<std::filesystem::path>& Files() const { return files_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Folder() const { return dir_.Path(); }

private:
    // Takes `args` by value because argv needs mutable pointers, which stay valid until the child
    // has been waited for. True only for exit status 0.
    static bool Run(std::vector<std::string> args, const std::filesystem::path& cwd) {
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes folder in the child alone; apt-get download saves into its current folder.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) {
            return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TempDir dir_;
    std::vector<std::filesystem::path> files_;
    std::string error_;
};

} // namespace testsupport
