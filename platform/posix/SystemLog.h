#pragma once

#include <string>

#include "platform/Log.h"

namespace platform::posix {

// Each line goes to syslog and to standard error, as NSLog writes to both.
class SystemLog final : public Log {
  public:
    explicit SystemLog(std::string ident);
    void line(const std::string& text) override;

  private:
    std::string ident_;  // openlog keeps the pointer
};

}  // namespace platform::posix
