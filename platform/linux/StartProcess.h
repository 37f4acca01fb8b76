#pragma once

#include <string>
#include <vector>

namespace platform::linux {

// Starts `argv[0]` (a path) with `argv` and `environment` ("NAME=value" each), with the signals at
// their defaults and no descriptor of this process but the standard three. Waited for: returns
// once it has ended, whatever its exit status. Detached: in a session of its own, reading from
// /dev/null and nobody's child, so it outlives this process; returns once it runs. 0, or the
// errno why it did not start.
int startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 bool detached);

}  // namespace platform::linux
