#pragma once
/// Facts about the platform the game runs on, set by the host program (web build, desktop, tests).

#include <memory>

namespace platform {

class Services;

class PlatformSettings {
public:
    /// Whether the game runs inside a web page (address opening then goes through the page).
    bool runsInWebPage = false;

    /// The settings among `services` (defaults installed on first use).
    static PlatformSettings& Of(Services& services);
};

} // namespace platform
