#include "pipeline/Source.h"

std::string_view rawValue(Source source) {
    return source == Source::trackpad ? "trackpad" : "mouse";
}

std::optional<Source> sourceFromRawValue(std::string_view raw) {
    if (raw == "trackpad") return Source::trackpad;
    if (raw == "mouse") return Source::mouse;
    return std::nullopt;
}
