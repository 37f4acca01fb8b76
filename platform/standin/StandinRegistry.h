#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DeviceRegistry.h"
#include "platform/Value.h"

namespace platform::standin {

// The I/O registry: entries with a class name, properties and an optional parent.
class StandinRegistry final : public DeviceRegistry {
  public:
    struct Entry {
        std::string className;
        std::map<std::string, Value, std::less<>> properties;
        std::uint64_t parent = 0;
    };

    Service matchingService(std::uint64_t entryID) override;
    void className(Service service, char (&buffer)[classNameSize]) override;
    std::optional<Value> searchProperty(Service service, std::string_view plane,
                                        std::string_view key, int options) override;
    void release(Service service) override;

    // Controls.
    void add(std::uint64_t id, Entry entry) { entries_[id] = std::move(entry); }
    void remove(std::uint64_t id) { entries_.erase(id); }
    int lookups = 0;
    int openHandles() const { return static_cast<int>(handles_.size()); }

  private:
    std::map<std::uint64_t, Entry> entries_;
    std::map<Service, std::uint64_t> handles_;
    Service nextHandle_ = 1;
};

}  // namespace platform::standin
