#pragma once
/// Where per-user settings files live (the key-value store, the local analytics log): $SHMUP_SETTINGS_DIR when
/// set, else $XDG_DATA_HOME/shmup, else $HOME/.local/share/shmup, else ./.shmup-settings. Created on demand.

#include <string>

#include "platform/base/Status.h"

namespace platform {

class SettingsFolder {
public:
    /// The folder's path (not created).
    static std::string Path();
    /// Creates the folder when missing; fails with "PATH: reason".
    static Status Ensure();
};

} // namespace platform
