#pragma once

#include <string>
#include <vector>

#include "platform/Application.h"

namespace platform::standin {

class StandinApplication final : public Application {
  public:
    void terminate() override { ++terminations; }
    void activateIgnoringOtherApps() override { ++activations; }
    std::vector<std::string> arguments() override { return args; }
    int terminations = 0;
    int activations = 0;
    std::vector<std::string> args{"/Applications/Flipwright.app/Contents/MacOS/Flipwright"};
};

}  // namespace platform::standin
