#include "platform/standin/StandinEventTap.h"

#include <algorithm>

namespace platform {

struct TapPort {
    std::uint64_t mask = 0;
    TapCallback callback = nullptr;
    void* userInfo = nullptr;
    bool inRunLoop = false;
    bool enabled = false;
};

namespace standin {

StandinEventTap::~StandinEventTap() {
    for (TapPort* port : ports_)
        delete port;
}

TapPort* StandinEventTap::createTap(int location, int placement, int options,
                                    std::uint64_t eventMask, TapCallback callback, void* userInfo) {
    if (failCreation || !trust_.isProcessTrusted()) return nullptr;
    if (location != Tap::sessionEventTap || placement != Tap::headInsertEventTap ||
        options != Tap::optionDefault || callback == nullptr) {
        return nullptr;
    }
    auto* port = new TapPort{eventMask, callback, userInfo};
    ports_.push_back(port);
    return port;
}

void StandinEventTap::addToMainRunLoop(TapPort* port) {
    port->inRunLoop = true;
}

void StandinEventTap::enable(TapPort* port, bool enabled) {
    port->enabled = enabled;
}

bool StandinEventTap::isEnabled(TapPort* port) {
    return port != nullptr && port->enabled;
}

std::optional<int> StandinEventTap::touchesMatching(const Event& event, std::uint32_t phaseMask) {
    if (!event.convertible) return std::nullopt;
    const int count = std::clamp(event.touchCount, 0, Event::maxTouches);
    int matching = 0;
    for (int i = 0; i < count; ++i) {
        if (event.touchPhases[static_cast<unsigned>(i)] & phaseMask) ++matching;
    }
    return matching;
}

Event* StandinEventTap::post(std::uint32_t type, Event& event) {
    Event* current = &event;
    for (TapPort* port : ports_) {
        const bool subscribed = type < 64 && (port->mask & Tap::maskFor(type));
        if (port->inRunLoop && port->enabled && subscribed) {
            current = port->callback(nullptr, type, current, port->userInfo);
        }
    }
    return current;
}

void StandinEventTap::disable(std::uint32_t disabledType) {
    for (TapPort* port : ports_) {
        port->enabled = false;
        if (port->inRunLoop) port->callback(nullptr, disabledType, nullptr, port->userInfo);
    }
}

bool StandinEventTap::tapEnabled() const {
    return std::any_of(ports_.begin(), ports_.end(), [](TapPort* p) { return p->enabled; });
}

const TapPort* StandinEventTap::installed() const {
    return ports_.empty() ? nullptr : ports_.front();
}

}  // namespace standin
}  // namespace platform
