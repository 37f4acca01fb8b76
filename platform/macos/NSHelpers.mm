#include "platform/macos/NSHelpers.h"

namespace platform::macos {

NSString* text(std::string_view s) {
    return [NSString stringWithUTF8String:std::string(s).c_str()];
}

std::string fromText(NSString* s) {
    return s == nil ? std::string() : std::string(s.UTF8String);
}

Error errorOf(NSError* error) {
    return Error{error != nil ? fromText(error.localizedDescription) : "Unknown error."};
}

}  // namespace platform::macos
