#pragma once

// Ownership and conversions of Core Foundation values.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Value.h"
#include "platform/apple/System.h"

namespace platform::macos {

// Owns one reference (from a Create or Copy function) and releases it.
template <class Ref>
class CFOwned {
  public:
    CFOwned() = default;
    explicit CFOwned(Ref ref) : ref_(ref) {}
    CFOwned(CFOwned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    CFOwned& operator=(CFOwned&& other) noexcept {
        if (this != &other) {
            reset();
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    CFOwned(const CFOwned&) = delete;
    CFOwned& operator=(const CFOwned&) = delete;
    ~CFOwned() { reset(); }

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset() {
        if (ref_ != nullptr) CFRelease(std::exchange(ref_, nullptr));
    }

  private:
    Ref ref_ = nullptr;
};

CFOwned<CFStringRef> makeString(std::string_view text);
std::string toString(CFStringRef string);
// A property-list value as our own; none for a null reference.
std::optional<Value> toValue(CFTypeRef value);

CFOwned<CFURLRef> makeFileURL(const std::string& path);
std::optional<std::string> pathOf(CFURLRef url);

}  // namespace platform::macos
