#pragma once

#include <string>
#include <vector>

#include "platform/Application.h"

namespace platform::macos {

// The UI toolkit's application object, with activation done by the system: the toolkit only
// makes a window key, which leaves it behind the active app.
class MacApplication final : public Application {
  public:
    explicit MacApplication(Application& toolkit) : toolkit_(toolkit) {}
    void terminate() override { toolkit_.terminate(); }
    void activateIgnoringOtherApps() override;
    std::vector<std::string> arguments() override { return toolkit_.arguments(); }

  private:
    Application& toolkit_;
};

}  // namespace platform::macos
