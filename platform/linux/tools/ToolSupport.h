#pragma once

// What the stand-ins for the macOS tools share.

#include <cstdlib>
#include <string>

namespace platform::linux::tools {

// A path as the program named it, taken below the root the platform gave us (tests run in a
// temporary folder), or as it stands.
inline std::string mapped(const std::string& path) {
    const char* root = std::getenv("FLIPWRIGHT_ROOT");
    if (!root || !*root || path.empty() || path[0] != '/') return path;
    return std::string(root) + path;
}

}  // namespace platform::linux::tools
