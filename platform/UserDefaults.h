#pragma once

// The application's own user defaults.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace platform {

class UserDefaults {
  public:
    virtual ~UserDefaults() = default;
    // Registration-domain values: they answer reads of keys never set and are never stored.
    virtual void registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) = 0;
    virtual std::optional<Value> objectForKey(std::string_view key) = 0;
    virtual void setBool(std::string_view key, bool value) = 0;

    bool boolForKey(std::string_view key) {
        const std::optional<Value> value = objectForKey(key);
        return value && boolValue(*value);
    }
};

}  // namespace platform
