#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// This process's environment without the entries that start with one of `prefixes`.
std::vector<std::string> environmentWithout(std::initializer_list<std::string_view> prefixes);

}  // namespace platform::posix
