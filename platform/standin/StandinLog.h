#pragma once

#include <string>
#include <vector>

#include "platform/Log.h"

namespace platform::standin {

class StandinLog final : public Log {
  public:
    void line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

}  // namespace platform::standin
