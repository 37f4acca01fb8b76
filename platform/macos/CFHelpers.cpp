#include "platform/macos/CFHelpers.h"

#include <cstdint>
#include <vector>

namespace platform::macos {

CFOwned<CFStringRef> makeString(std::string_view text) {
    const std::string terminated(text);
    return CFOwned<CFStringRef>(
        CFStringCreateWithCString(kCFAllocatorDefault, terminated.c_str(), kCFStringEncodingUTF8));
}

std::string toString(CFStringRef string) {
    if (string == nullptr) return {};
    const CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return {};
    return std::string(buffer.data());
}

std::optional<Value> toValue(CFTypeRef value) {
    if (value == nullptr) return std::nullopt;
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFBooleanGetTypeID()) {
        return Value{static_cast<bool>(CFBooleanGetValue(static_cast<CFBooleanRef>(value)))};
    }
    if (type == CFNumberGetTypeID()) {
        const auto number = static_cast<CFNumberRef>(value);
        if (CFNumberIsFloatType(number)) {
            double d = 0;
            CFNumberGetValue(number, kCFNumberDoubleType, &d);
            return Value{d};
        }
        std::int64_t i = 0;
        CFNumberGetValue(number, kCFNumberSInt64Type, &i);
        return Value{i};
    }
    if (type == CFStringGetTypeID()) return Value{toString(static_cast<CFStringRef>(value))};
    return Value{Opaque{}};
}

CFOwned<CFURLRef> makeFileURL(const std::string& path) {
    return CFOwned<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
        static_cast<CFIndex>(path.size()), false));
}

std::optional<std::string> pathOf(CFURLRef url) {
    if (url == nullptr) return std::nullopt;
    std::vector<UInt8> buffer(4096, 0);
    if (!CFURLGetFileSystemRepresentation(url, true, buffer.data(),
                                          static_cast<CFIndex>(buffer.size()))) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

}  // namespace platform::macos
