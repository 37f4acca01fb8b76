#include "platform/session/SessionAccessibility.h"

#include "platform/session/SessionServices.h"

namespace platform::session {

bool SessionAccessibility::isProcessTrusted() {
    // Read afresh: the reset tool may have changed the file since the watcher last looked.
    return session_.store().load().decision(session_.bundleIdentifier()) == true;
}

bool SessionAccessibility::isProcessTrustedWithOptions(bool prompt) {
    const bool trusted = isProcessTrusted();
    if (prompt && !trusted) {
        session_.store().update([](SessionState& s) { ++s.prompts; });
        session_.reload();
    }
    return trusted;
}

}  // namespace platform::session
