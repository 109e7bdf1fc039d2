// A page cannot start programs: addresses open through the hosting page (UrlOpener::OpenAddress with
// PlatformSettings::runsInWebPage), so the desktop opener only refuses.
#include "platform/services/SystemUrlOpener.h"

namespace platform {

SystemUrlOpener::~SystemUrlOpener() = default;

void SystemUrlOpener::ReapFinished() {}

bool SystemUrlOpener::Open(const std::string& url) {
    (void)url;
    return false;
}

} // namespace platform
