#pragma once
/// Facts about the platform the game runs on, set by the host program (web build, desktop, tests).

#include <memory>

namespace platform {

class Engine;

class PlatformSettings {
public:
    /// Whether the game runs inside a web page (address opening then goes through the page).
    bool runsInWebPage = false;

    /// The engine's settings (defaults installed on first use).
    static PlatformSettings& Of(Engine& engine);
};

} // namespace platform
