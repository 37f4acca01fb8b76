#include "platform/standin/StandinGlobalPreferences.h"

namespace platform::standin {

std::optional<Value> StandinGlobalPreferences::copyValue(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void StandinGlobalPreferences::set(const std::string& key, std::optional<Value> value) {
    if (value) {
        values_[key] = *value;
    } else {
        values_.erase(key);
    }
}

}  // namespace platform::standin
