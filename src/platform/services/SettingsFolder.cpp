/*
 * Picks the per-user settings folder from the environment and creates it on request. The variables
 * are read again on each call, and one set to an empty string counts as unset.
 */
#include "platform/services/SettingsFolder.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string SettingsFolder::Path() {
    if (const char* dir = std::getenv("SHMUP_SETTINGS_DIR"); dir && *dir) {
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / "shmup").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / "shmup").string();
    }
    return ".shmup-settings";
}

Status SettingsFolder::Ensure() {
    const std::string path = Path();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Also checks the result itself, since success must mean that a folder stands at the path.
    if (ec || !std::filesystem::is_directory(path)) {
        return Status::Error(path + ": cannot create the settings folder (" + (ec ? ec.message() : "not a folder") +
                             ")");
    }
    return Status::Ok();
}

} // namespace platform
