#pragma once

// Small real Linux services and helpers of the running program.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

// GNU dialects (-std=gnu++20) predefine `linux` as 1, which would break the namespace below.
#ifdef linux
#error "platform::linux needs strict ISO C++ (CMAKE_CXX_EXTENSIONS OFF): `linux` is a macro here"
#endif

namespace platform::linux {

// Seconds since boot, suspended time included, from the monotonic boot clock.
class BootClock final : public Clock {
  public:
    double systemUptime() override;
};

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

// When the process started, in clock ticks since boot; none when it does not run. Together with
// the pid it names one process even after the pid is reused.
std::optional<std::uint64_t> processStartTime(std::int64_t pid);

// The process at the other end of a connected local socket, as it was when it connected.
struct Peer {
    std::int64_t pid = 0;
    std::uint32_t uid = 0;
};
std::optional<Peer> peerOf(int socketDescriptor);

// A descriptor that becomes readable once the process ends (a pidfd); none when the process is
// gone already or the kernel has no pidfds. The caller closes it.
std::optional<int> processEndDescriptor(std::int64_t pid);

// Starts `argv[0]` (a path) with `argv` and `environment` ("NAME=value" each), with the signals at
// their defaults and no descriptor of this process but the standard three. Waited for: returns
// once it has ended, whatever its exit status. Detached: in a session of its own, reading from
// /dev/null and nobody's child, so it outlives this process; returns once it runs. 0, or the
// errno why it did not start.
int startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 bool detached);
// This process's environment without the entries that start with one of `prefixes`.
std::vector<std::string> environmentWithout(std::initializer_list<std::string_view> prefixes);

}  // namespace platform::linux
