#include "platform/standin/StandinBundle.h"

namespace platform::standin {

std::optional<std::string> StandinBundle::infoString(std::string_view key) {
    auto it = info.find(key);
    if (it == info.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::standin
