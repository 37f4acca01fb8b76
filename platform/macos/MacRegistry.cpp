#include "platform/macos/MacRegistry.h"

#include <algorithm>
#include <cstring>

#include "platform/macos/CFHelpers.h"

namespace platform::macos {

DeviceRegistry::Service MacRegistry::matchingService(std::uint64_t entryID) {
    // The matching dictionary is consumed by the look-up.
    return IOServiceGetMatchingService(kIOMainPortDefault, IORegistryEntryIDMatching(entryID));
}

void MacRegistry::className(Service service, char (&buffer)[classNameSize]) {
    io_name_t name = {};
    if (IOObjectGetClass(service, name) != 0) name[0] = '\0';
    static_assert(sizeof(name) == classNameSize);
    std::memcpy(buffer, name, classNameSize);
    buffer[classNameSize - 1] = '\0';
}

std::optional<Value> MacRegistry::searchProperty(Service service, std::string_view plane,
                                                 std::string_view key, int options) {
    io_name_t planeName = {};
    std::memcpy(planeName, plane.data(), std::min(plane.size(), sizeof(planeName) - 1));
    const CFOwned<CFStringRef> keyString = makeString(key);
    const CFOwned<CFTypeRef> value(
        IORegistryEntrySearchCFProperty(service, planeName, keyString.get(), kCFAllocatorDefault,
                                        static_cast<IOOptionBits>(options)));
    return toValue(value.get());
}

void MacRegistry::release(Service service) {
    if (service != 0) IOObjectRelease(service);
}

}  // namespace platform::macos
