#pragma once

// The application object.

#include <string>
#include <vector>

namespace platform {

class Application {
  public:
    virtual ~Application() = default;
    virtual void terminate() = 0;
    virtual void activateIgnoringOtherApps() = 0;
    virtual std::vector<std::string> arguments() = 0;
};

}  // namespace platform
