#pragma once

#include <optional>
#include <string>

namespace platform::posix {

// A directory only this user can enter, for the program's sockets and instance records, that
// every copy of this user finds: $XDG_RUNTIME_DIR/flipwright when $XDG_RUNTIME_DIR is ours and
// closed to others. Otherwise the first of /tmp/flipwright-<uid>, /tmp/flipwright-<uid>-1, -2, …
// that is ours or that we can make: a name someone else took (a link, another user's folder, a
// folder open to others) is passed over, so no one can turn the channel off by planting one.
// Created with mode 0700; none only when no such folder can be made at all.
std::optional<std::string> privateRuntimeDirectory();
// The same with the two places given, for tests.
std::optional<std::string> privateRuntimeDirectory(const char* xdgRuntimeDirectory,
                                                   const std::string& sharedTemporary);
// Whether `path` is a real directory owned by this user with no group or other access.
bool isPrivateDirectory(const std::string& path);

}  // namespace platform::posix
