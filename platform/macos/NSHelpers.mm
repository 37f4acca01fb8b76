#include "platform/macos/NSHelpers.h"

namespace platform::macos {

NSString* text(std::string_view s) {
    return [NSString stringWithUTF8String:std::string(s).c_str()];
}

std::string fromText(NSString* s) {
    // UTF8String is null for a string that UTF-8 cannot hold (a lone surrogate).
    const char* utf8 = s != nil ? s.UTF8String : nullptr;
    return utf8 == nullptr ? std::string() : std::string(utf8);
}

Error errorOf(NSError* error) {
    return Error{error != nil ? fromText(error.localizedDescription) : "Unknown error."};
}

}  // namespace platform::macos
