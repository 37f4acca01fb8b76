#pragma once

#include "platform/Translocation.h"

namespace platform::native {

// Asks the Security framework first, as on macOS; where it cannot be loaded (on this system it
// never can) the stand-in session's answer counts.
class LinuxTranslocation final : public Translocation {
  public:
    explicit LinuxTranslocation(Translocation& standin) : standin_(standin) {}
    std::optional<std::string> originalPath(const std::string& translocatedBundlePath) override;

    // The system function, looked up once; null when the framework or the function is missing.
    static void* securityFunction();

  private:
    Translocation& standin_;
};

}  // namespace platform::native
