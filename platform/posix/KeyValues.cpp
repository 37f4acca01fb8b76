#include "platform/posix/KeyValues.h"

namespace platform::posix::keyvalues {

void forEach(std::string_view text,
             const std::function<void(std::string_view key, std::string_view value)>& field) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        field(line.substr(0, equals), line.substr(equals + 1));
    }
}

std::string line(std::string_view key, std::string_view value) {
    if (value.find('\n') != std::string_view::npos) return {};
    std::string text;
    text.reserve(key.size() + value.size() + 2);
    text.append(key).append(1, '=').append(value).append(1, '\n');
    return text;
}

}  // namespace platform::posix::keyvalues
