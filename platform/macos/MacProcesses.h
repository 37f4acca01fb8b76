#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace platform::macos {

// Runs the system's own tools with posix_spawn; every argument reaches the tool as it stands.
class MacProcesses final : public Processes {
  public:
    std::optional<Error> launchAndWait(const std::string& executable,
                                       const std::vector<std::string>& arguments) override;
    std::optional<Error> launchDetached(const std::string& executable,
                                        const std::vector<std::string>& arguments) override;
};

}  // namespace platform::macos
