#pragma once

#include <optional>

namespace platform::posix {

// SIGTERM and SIGINT, the ordinary quit requests, as one byte each on a local socket that an
// event loop can watch: inside a signal handler almost nothing may run. Makes the socket and
// installs the handlers once; the socket's reading end, or none when that was done before or
// the socket cannot be made.
std::optional<int> quitSignalDescriptor();

// Takes one signal's byte from the reading end.
void takeQuitSignal(int descriptor);

}  // namespace platform::posix
