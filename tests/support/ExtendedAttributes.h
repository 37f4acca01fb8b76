#pragma once

// Reading a file's extended attribute with Linux's call (macOS's takes other arguments), for the
// tests of the real Linux services.
#include <sys/xattr.h>

#include <optional>
#include <string>

inline std::optional<std::string> attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = lgetxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

// The name Linux gives macOS's quarantine attribute: user attributes carry the prefix there.
inline constexpr const char* quarantine = "user.com.apple.quarantine";
