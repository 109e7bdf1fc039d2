#include "platform/base/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The message comes first and alone on its line, so a mistake reads the same with or without the handler.
void PrintAndAbort(const char* condition, const std::string& message, const char* file, int line) {
    std::fprintf(stderr, "%s\n  (assertion %s failed at %s:%d)\n", message.c_str(), condition, file, line);
    std::fflush(stderr);
    std::abort();
}

std::atomic<AssertHandler> g_handler{&PrintAndAbort};

} // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    return g_handler.exchange(handler != nullptr ? handler : &PrintAndAbort);
}

namespace internal {

void AssertFailed(const char* condition, const std::string& message, const char* file, int line) {
    g_handler.load()(condition, message, file, line);
    std::abort();
}

} // namespace internal

} // namespace platform
