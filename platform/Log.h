#pragma once

// The system log.

#include <string>

namespace platform {

class Log {
  public:
    virtual ~Log() = default;
    virtual void line(const std::string& text) = 0;
};

}  // namespace platform
