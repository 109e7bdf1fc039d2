#pragma once
/// Where per-user settings files live (the key-value store, the local analytics log): $SHMUP_SETTINGS_DIR when
/// set, else $XDG_DATA_HOME/shmup, else $HOME/.local/share/shmup, else ./.shmup-settings. Created on demand.

#include <string>

namespace platform {

class SettingsFolder {
public:
    /// The folder's path (not created).
    static std::string Path();
    /// Creates the folder when missing; returns an empty string on success, otherwise "PATH: reason".
    static std::string Ensure();
};

} // namespace platform
