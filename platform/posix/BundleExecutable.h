#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

// The executable a bundle starts, as macOS finds it: Contents/MacOS/ followed by the
// CFBundleExecutable of Contents/Info.plist, or else the one file in Contents/MacOS.
// `bundle` is a real path; none when the bundle names no executable there.
std::optional<std::string> bundleExecutable(const std::string& bundle);

// The text entries of an XML property list's top-level dictionary, such as a bundle's
// information dictionary; none of a list that is not well-formed XML.
using InfoDictionary = std::map<std::string, std::string, std::less<>>;
InfoDictionary readInfo(std::string_view plist);
// `bundle`/Contents/Info.plist read so; empty when there is none.
InfoDictionary bundleInfo(const std::string& bundle);

}  // namespace platform::posix
