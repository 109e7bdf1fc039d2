/*
 * Starts the opener program as a child process and keeps its pid so that the finished child can be
 * collected later. Open never waits for the child: true means only that it was started.
 */
#include "platform/services/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace platform {

SystemUrlOpener::~SystemUrlOpener() { ReapFinished(); }

void SystemUrlOpener::ReapFinished() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // WNOHANG makes waitpid return 0 while the child runs. A
                                       // finished child returns its pid and an error returns -1;
                                       // both leave the list.
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    children_.end());
}

bool SystemUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!url.empty() && url.front() == '-') {
        return false;
    }
    std::string program = program_;
    // The argument array takes non-const pointers, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    children_.push_back(pid);
    return true;
}

} // namespace platform
