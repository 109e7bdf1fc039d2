/*
 * Passes the address and window title to the platform's URL opener once per state entry, then
 * finishes immediately.
 */
#include "actions/misc/ApplicationOpenUrl.h"

#include "platform/runtime/Engine.h"
#include "platform/services/UrlOpener.h"

namespace game {

void ApplicationOpenUrl::Reset() { url = std::string(); }

void ApplicationOpenUrl::OnEnter() {
    platform::UrlOpener::OpenAddress(GetEngine().GetServices(), url.GetValue(), WebWindowTitle.GetValue());
    Finish();
}

} // namespace game
