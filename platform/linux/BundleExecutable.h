#pragma once

#include <optional>
#include <string>

namespace platform::native {

// The executable a bundle starts, as macOS finds it: Contents/MacOS/ followed by the
// CFBundleExecutable of Contents/Info.plist, or else the one file in Contents/MacOS.
// `bundle` is a real path; none when the bundle names no executable there.
std::optional<std::string> bundleExecutable(const std::string& bundle);

// The text value of `key` in an XML property list's top-level dictionary.
std::optional<std::string> plistString(const std::string& plist, const std::string& key);

}  // namespace platform::native
