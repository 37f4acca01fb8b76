#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/DeviceRegistry.h"
#include "platform/Value.h"

namespace platform::macos {

// The I/O registry, for the sender of a scroll event.
class MacRegistry final : public DeviceRegistry {
  public:
    Service matchingService(std::uint64_t entryID) override;
    void className(Service service, char (&buffer)[classNameSize]) override;
    std::optional<Value> searchProperty(Service service, std::string_view plane,
                                        std::string_view key, int options) override;
    void release(Service service) override;
};

}  // namespace platform::macos
