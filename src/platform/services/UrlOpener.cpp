/*
 * Routes an address either to a script in the hosting page or to the system's opener, depending on
 * the platform settings.
 */
#include "platform/services/UrlOpener.h"

#include "platform/runtime/Services.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SystemUrlOpener.h"
#include "platform/services/WebPageHost.h"
#include "platform/services/WebScript.h"

namespace platform {

void UrlOpener::OpenAddress(Services& services, const std::string& url, const std::string& windowName) {
    if (PlatformSettings::Of(services).runsInWebPage) {
        if (WebPageHost* host = services.Find<WebPageHost>()) {
            host->EvaluateScript(WebScript::OpenWindow(url, windowName));
        }
        // Returns even without a host, so a web build never reaches the system opener below.
        return;
    }
    services.GetOrCreate<UrlOpener>([] { return std::make_unique<SystemUrlOpener>(); }).Open(url);
}

} // namespace platform
