#pragma once
/// Opens addresses: the service interface (the system's opener, or a double in tests), and the one
/// entry point that picks between the hosting web page and the system.

#include <memory>
#include <string>

namespace platform {

class Services;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Hands `url` to whichever application handles it; false when it could not be handed over.
    virtual bool Open(const std::string& url) = 0;

    /// Opens `url`: when the platform runs in a web page (PlatformSettings), the hosting page evaluates a
    /// script that opens it in a window named `windowName` (nothing happens without a WebPageHost);
    /// otherwise the UrlOpener among `services` opens it (the system's one is installed on first use).
    static void OpenAddress(Services& services, const std::string& url, const std::string& windowName);
};

} // namespace platform
