#pragma once

#include <string>
#include <string_view>

// Decodes UTF-8, replacing each invalid sequence with U+FFFD.
std::string validUTF8(std::string_view bytes);
