#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/GlobalPreferences.h"
#include "platform/Value.h"

namespace platform::standin {

// The preferences domain shared by all applications.
class StandinGlobalPreferences final : public GlobalPreferences {
  public:
    void synchronize() override { ++synchronizations; }
    std::optional<Value> copyValue(std::string_view key) override;
    // Controls.
    void set(const std::string& key, std::optional<Value> value);
    int synchronizations = 0;

  private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform::standin
