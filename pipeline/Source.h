#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The kind of device a scroll event came from. Anything not recognised as a trackpad is a mouse.
enum class Source : std::uint8_t { trackpad, mouse };

std::string_view rawValue(Source source);
// Exactly "trackpad" or "mouse"; any other text gives none.
std::optional<Source> sourceFromRawValue(std::string_view raw);
