#include "platform/standin/Standins.h"

#include <algorithm>
#include <cstring>

namespace platform {

struct TapPort {
    std::uint64_t mask = 0;
    TapCallback callback = nullptr;
    void* userInfo = nullptr;
    bool inRunLoop = false;
    bool enabled = false;
};

namespace standin {

// --- Event tap ---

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

// --- Registry ---

DeviceRegistry::Service StandinRegistry::matchingService(std::uint64_t entryID) {
    ++lookups;
    if (!entries_.count(entryID)) return 0;
    const Service handle = nextHandle_++;
    handles_[handle] = entryID;
    return handle;
}

void StandinRegistry::className(Service service, char (&buffer)[classNameSize]) {
    auto handle = handles_.find(service);
    if (handle == handles_.end()) return;
    const std::string& name = entries_.at(handle->second).className;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(classNameSize - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

std::optional<Value> StandinRegistry::searchProperty(Service service, std::string_view plane,
                                                     std::string_view key, int options) {
    auto handle = handles_.find(service);
    if (handle == handles_.end() || plane != "IOService") return std::nullopt;
    const bool parents = (options & 3) == 3;
    std::uint64_t id = handle->second;
    for (int depth = 0; depth < 64; ++depth) {
        auto entry = entries_.find(id);
        if (entry == entries_.end()) return std::nullopt;
        auto property = entry->second.properties.find(key);
        if (property != entry->second.properties.end()) return property->second;
        if (!parents || entry->second.parent == 0) return std::nullopt;
        id = entry->second.parent;
    }
    return std::nullopt;
}

void StandinRegistry::release(Service service) {
    handles_.erase(service);
}

// --- Notifications and global preferences ---

Subscription StandinNotificationCenter::addObserver(std::string_view name,
                                                    std::function<void()> block) {
    auto it = signals_.find(name);
    if (it == signals_.end()) it = signals_.try_emplace(std::string(name)).first;
    return it->second.subscribe(std::move(block));
}

void StandinNotificationCenter::post(std::string_view name) {
    auto it = signals_.find(name);
    if (it != signals_.end()) it->second.emit();
}

std::optional<Value> StandinGlobalPreferences::copyValue(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void StandinGlobalPreferences::set(const std::string& key, std::optional<Value> value) {
    if (value) {
        values_[key] = *value;
    } else {
        values_.erase(key);
    }
}

// --- Defaults ---

void StandinDefaults::registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) {
    for (const auto& [key, value] : defaults) {
        registered_[key] = value;
        registrationOrder.push_back(key);
    }
}

std::optional<Value> StandinDefaults::objectForKey(std::string_view key) {
    if (auto it = stored.find(key); it != stored.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

void StandinDefaults::setBool(std::string_view key, bool value) {
    stored[std::string(key)] = value;
    ++writes;
}

// --- Login items ---

std::optional<Error> StandinLoginItems::registerApp() {
    ++calls;
    if (failWith) return failWith;
    state = needsApproval ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<Error> StandinLoginItems::unregisterApp() {
    ++calls;
    if (failWith) return failWith;
    if (state == LoginItemStatus::notRegistered || state == LoginItemStatus::notFound) {
        return Error{
            "The operation couldn't be completed because the login item is not "
            "registered."};
    }
    state = LoginItemStatus::notRegistered;
    return std::nullopt;
}

// --- Workspace ---

bool StandinWorkspace::terminate(const RunningApp& app) {
    terminateRequests.push_back(app.pid);
    if (std::find(refusing.begin(), refusing.end(), app.pid) != refusing.end()) return false;
    const bool running = std::any_of(apps.begin(), apps.end(),
                                     [&](const RunningApp& a) { return a.pid == app.pid; });
    if (running) quit(app.pid);
    return running;
}

RunningApp StandinWorkspace::launch(std::optional<std::string> bundleIdentifier,
                                    std::optional<std::string> name) {
    RunningApp app{nextPid_++, std::move(bundleIdentifier), std::move(name)};
    apps.push_back(app);
    launched_.emit();
    return app;
}

void StandinWorkspace::quit(std::int64_t pid) {
    const auto removed = std::erase_if(apps, [pid](const RunningApp& a) { return a.pid == pid; });
    if (removed) terminated_.emit();
}

// --- Bundle ---

std::optional<std::string> StandinBundle::infoString(std::string_view key) {
    auto it = info.find(key);
    if (it == info.end()) return std::nullopt;
    return it->second;
}

}  // namespace standin
}  // namespace platform
