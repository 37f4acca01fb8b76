#include "platform/standin/StandinRegistry.h"

#include <algorithm>
#include <cstring>

namespace platform::standin {

DeviceRegistry::Service StandinRegistry::matchingService(std::uint64_t entryID) {
    ++lookups;
    if (!entries_.count(entryID)) return 0;
    const Service handle = nextHandle_++;
    handles_[handle] = entryID;
    return handle;
}

void StandinRegistry::className(Service service, char (&buffer)[classNameSize]) {
    auto handle = handles_.find(service);
    if (handle == handles_.end()) return;
    const std::string& name = entries_.at(handle->second).className;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(classNameSize - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

std::optional<Value> StandinRegistry::searchProperty(Service service, std::string_view plane,
                                                     std::string_view key, int options) {
    auto handle = handles_.find(service);
    if (handle == handles_.end() || plane != "IOService") return std::nullopt;
    const bool parents = (options & 3) == 3;
    std::uint64_t id = handle->second;
    for (int depth = 0; depth < 64; ++depth) {
        auto entry = entries_.find(id);
        if (entry == entries_.end()) return std::nullopt;
        auto property = entry->second.properties.find(key);
        if (property != entry->second.properties.end()) return property->second;
        if (!parents || entry->second.parent == 0) return std::nullopt;
        id = entry->second.parent;
    }
    return std::nullopt;
}

void StandinRegistry::release(Service service) {
    handles_.erase(service);
}

}  // namespace platform::standin
