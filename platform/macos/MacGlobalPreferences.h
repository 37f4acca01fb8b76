#pragma once

#include <optional>
#include <string_view>

#include "platform/GlobalPreferences.h"
#include "platform/Value.h"

namespace platform::macos {

// The preferences domain shared by all applications, as the system stores it.
class MacGlobalPreferences final : public GlobalPreferences {
  public:
    void synchronize() override;
    std::optional<Value> copyValue(std::string_view key) override;
};

}  // namespace platform::macos
