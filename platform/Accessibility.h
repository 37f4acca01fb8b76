#pragma once

// Accessibility trust: whether the system lets this process control the computer.

namespace platform {

class Accessibility {
  public:
    virtual ~Accessibility() = default;
    virtual bool isProcessTrusted() = 0;
    virtual bool isProcessTrustedWithOptions(bool prompt) = 0;
};

}  // namespace platform
