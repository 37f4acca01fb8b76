#pragma once

// Conversions between Foundation's objects and ours, for the Objective-C++ services.

#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/apple/SystemObjC.h"

namespace platform::macos {

NSString* text(std::string_view s);
// Empty for nil, or for a string UTF-8 cannot hold.
std::string fromText(NSString* s);
// The error's description, or a general one for nil.
Error errorOf(NSError* error);

}  // namespace platform::macos
