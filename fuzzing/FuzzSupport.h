#pragma once
// Shared by the harnesses: a private scratch folder for whatever a run writes, and byte helpers.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

/// A folder of this process under the system's temporary folder ($TMPDIR), created on first use and removed
/// at a normal exit (libFuzzer's timed end skips that; scripts/fuzz.sh points TMPDIR into the build folder
/// and empties it). Settings files go there too ($SHMUP_SETTINGS_DIR), never into the user's own.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path path = [] {
        // A $TMPDIR that does not exist yet is made, rather than failing every input as a finding.
        if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
            std::error_code ec;
            std::filesystem::create_directories(tmp, ec);
        }
        const auto p = std::filesystem::temp_directory_path() / ("shmup_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        setenv("SHMUP_SETTINGS_DIR", (p / "settings").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return p;
    }();
    return path;
}

/// Empties `folder` (if anything was written there), so that files do not pile up over millions of runs.
inline void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_empty(folder, ec) && !ec) {
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::filesystem::remove_all(e.path(), ec);
        }
    }
}

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, data + size}; }
inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Writes `bytes` to `path` (for readers that only take files). False on failure.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// Stops the run with a finding: libFuzzer saves the input that led here.
[[noreturn]] void Fail(const std::string& what);

} // namespace fuzzsupport
