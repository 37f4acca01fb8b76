#pragma once

#include <string>

namespace platform::linux {

// The running program's executable, its path as the file system has it, byte for byte: a folder
// whose name is not UTF-8 text must survive, which a detour through text would replace. Read from
// /proc/self/exe; else `argv0` made absolute with its links resolved; else `argv0` as it is.
std::string runningExecutable(const std::string& argv0);

}  // namespace platform::linux
