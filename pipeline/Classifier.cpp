#include "pipeline/Classifier.h"

#include <algorithm>

namespace {

constexpr std::int64_t digitizerUsagePage = 13;
constexpr std::int64_t touchPadUsage = 5;
constexpr int parentsRecursively = 3;

bool isInteger(const std::optional<platform::Value>& value, std::int64_t wanted) {
    const auto* n = value ? std::get_if<std::int64_t>(&*value) : nullptr;
    return n != nullptr && *n == wanted;
}

// Decodes UTF-8, replacing each invalid sequence with U+FFFD.
std::string validUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        }
        if (valid && length > 1) {
            const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
            // Overlong forms, surrogates and values past U+10FFFF.
            valid =
                !(c == 0xC0 || c == 0xC1 || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) ||
                  (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90) || c > 0xF4);
        }
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

}  // namespace

const Classifier::Device Classifier::trackpadDevice{Source::trackpad, "Trackpad"};
const Classifier::Device Classifier::mouseDevice{Source::mouse, "Mouse"};
const Classifier::Device Classifier::magicMouseDevice{Source::mouse, "Magic Mouse"};

Classifier::Classifier(platform::DeviceRegistry* registry, platform::Clock& clock)
    : registry_(registry), clock_(clock), last_(&trackpadDevice) {}

const Classifier::Device& Classifier::classify(const platform::Event& event) {
    return classify(event, senders_.senderID(event));
}

const Classifier::Device& Classifier::classify(const platform::Event& event,
                                               std::uint64_t senderID) {
    return *decide<false>(event, senderID);
}

const Classifier::Device* Classifier::device(std::uint64_t id) {
    if (id == recentID_ && recentDevice_ != nullptr) return recentDevice_;
    const Device* found = lookUp(id);
    if (found != nullptr) {
        recentID_ = id;
        recentDevice_ = found;
    }
    return found;
}

const Classifier::Device* Classifier::lookUp(std::uint64_t id) {
    if (auto cached = devices_.find(id); cached != devices_.end()) return &cached->second;
    if (registry_ == nullptr) return nullptr;

    const platform::DeviceRegistry::Service service = registry_->matchingService(id);
    if (service == 0) return nullptr;

    char buffer[platform::DeviceRegistry::classNameSize] = {};
    registry_->className(service, buffer);
    // A name that fills the whole buffer is cut at its last byte rather than read past the end.
    buffer[sizeof buffer - 1] = '\0';
    const std::string className = validUTF8(buffer);

    const auto property = [&](std::string_view key) {
        return registry_->searchProperty(service, "IOService", key, parentsRecursively);
    };
    const std::optional<platform::Value> productValue = property("Product");
    const std::string* productText =
        productValue ? std::get_if<std::string>(&*productValue) : nullptr;
    const std::string product = productText != nullptr ? *productText : std::string();

    Device result = trackpadDevice;
    const bool touchPad = isInteger(property("PrimaryUsagePage"), digitizerUsagePage) &&
                          isInteger(property("PrimaryUsage"), touchPadUsage);
    if (!touchPad && source(className, product) == Source::mouse) {
        result = Device{Source::mouse, product.empty() ? mouseDevice.name : product};
    }
    registry_->release(service);
    return &devices_.emplace(id, std::move(result)).first->second;
}

Source Classifier::source(std::string_view serviceClass, std::string_view product) {
    std::string joined;
    joined.reserve(serviceClass.size() + 1 + product.size());
    joined.append(serviceClass).append(" ").append(product);
    constexpr std::string_view word = "trackpad";
    const auto found =
        std::search(joined.begin(), joined.end(), word.begin(), word.end(), [](char a, char b) {
            // Registry class and product names are ASCII, so folding ASCII letters is all
            // the case-insensitive match needs.
            return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
        });
    return found != joined.end() ? Source::trackpad : Source::mouse;
}
