#pragma once

#include "platform/Accessibility.h"

namespace platform::session {

class SessionServices;

// Trust as the stand-in session's Accessibility decisions hold it for this bundle. The prompt
// is shown by every open stand-in session window, as the system's own dialog would be; asking
// while trusted shows none.
class SessionAccessibility final : public Accessibility {
  public:
    explicit SessionAccessibility(SessionServices& session) : session_(session) {}
    bool isProcessTrusted() override;
    bool isProcessTrustedWithOptions(bool prompt) override;

  private:
    SessionServices& session_;
};

}  // namespace platform::session
