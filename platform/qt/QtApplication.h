#pragma once

#include <string>
#include <vector>

#include "platform/Application.h"

namespace platform::qt {

// The Qt application object. `terminate` ends the event loop in order; it works before the
// loop has started too, since the request waits in the loop's queue.
class QtApplication final : public Application {
  public:
    explicit QtApplication(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
    void terminate() override;
    void activateIgnoringOtherApps() override;
    std::vector<std::string> arguments() override { return arguments_; }

    // SIGTERM and SIGINT, the ordinary quit requests on this system, end the program in the
    // same orderly way as `terminate`.
    static void terminateOnSignals();

  private:
    std::vector<std::string> arguments_;
};

}  // namespace platform::qt
