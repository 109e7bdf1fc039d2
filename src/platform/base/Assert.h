#pragma once
/// Assertions for programmer mistakes (a type registered twice, an accessor used before its owner is set, an
/// index out of range), never for bad data: files and input get messages and fallbacks instead.
///
/// SHMUP_ASSERT(cond, message) checks only in builds with SHMUP_ASSERTIONS defined (the dev and asan
/// presets); SHMUP_CHECK(cond, message) checks in every build, for mistakes that must stop a release run
/// too. `message` (a string) is evaluated only when the check fails. A failed check calls the assertion
/// handler, which by default prints the message and where it failed to stderr, then aborts; tests install
/// a handler that throws. A handler that returns is followed by abort.

#include <string>

namespace platform {

/// Called with the failed condition's text, the message and the place in the source.
using AssertHandler = void (*)(const char* condition, const std::string& message, const char* file, int line);

/// Installs `handler` (nullptr restores the default) and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace internal {
[[noreturn]] void AssertFailed(const char* condition, const std::string& message, const char* file, int line);
} // namespace internal

} // namespace platform

#define SHMUP_CHECK(cond, message)                                                                            \
    do {                                                                                                      \
        if (!(cond)) {                                                                                        \
            ::platform::internal::AssertFailed(#cond, (message), __FILE__, __LINE__);                         \
        }                                                                                                     \
    } while (false)

#ifdef SHMUP_ASSERTIONS
#define SHMUP_ASSERT(cond, message) SHMUP_CHECK(cond, message)
#else
// Not evaluated, but still compiled, so an assertion cannot rot in release builds.
#define SHMUP_ASSERT(cond, message)                                                                           \
    do {                                                                                                      \
        if (false) {                                                                                          \
            static_cast<void>(cond);                                                                          \
            static_cast<void>(message);                                                                       \
        }                                                                                                     \
    } while (false)
#endif
