#include "pipeline/ScrollTap.h"

#include <algorithm>
#include <limits>

#include "prefs/Prefs.h"

using platform::Event;
namespace Field = platform::Field;
namespace EventType = platform::EventType;

namespace {

std::shared_ptr<ScrollTap>& sharedSlot() {
    static std::shared_ptr<ScrollTap> slot;
    return slot;
}

// The most negative 64-bit value has no negation; it becomes the most positive one, which keeps
// the reversed direction at the largest magnitude there is.
constexpr std::int64_t negated(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::min()
               ? std::numeric_limits<std::int64_t>::max()
               : -value;
}

// Reads the whole triple before writing any of it.
inline void flipAxis(Event& event, int integerField, int fixedField, int pointField) {
    const std::int64_t delta = event.integerField(integerField);
    const double fixed = event.doubleField(fixedField);
    const std::int64_t point = event.integerField(pointField);
    event.setIntegerField(integerField, negated(delta));
    event.setDoubleField(fixedField, -fixed);
    event.setIntegerField(pointField, negated(point));
}

}  // namespace

ScrollTap& ScrollTap::shared() {
    std::shared_ptr<ScrollTap>& slot = sharedSlot();
    if (!slot) slot = create(platform::current());
    return *slot;
}

void ScrollTap::resetSharedForTesting() {
    sharedSlot().reset();
}

std::shared_ptr<ScrollTap> ScrollTap::create(const platform::Platform& services) {
    std::shared_ptr<ScrollTap> tap(new ScrollTap(services));
    tap->observe();
    return tap;
}

ScrollTap::ScrollTap(const platform::Platform& services)
    : services_(services),
      prefs_(Prefs::shared()),
      classifier_(services.registry, *services.clock) {
    systemNatural_ = readSystemNatural();
}

ScrollTap::~ScrollTap() {
    // The port goes with us; it must not call back into a destroyed object.
    if (tap_ != nullptr) services_.eventTap->enable(tap_, false);
}

void ScrollTap::observe() {
    const std::weak_ptr<ScrollTap> weak = weak_from_this();
    observers_.push_back(services_.distributedCenter->addObserver(systemNaturalChanged, [weak] {
        if (auto self = weak.lock()) self->publish(self->systemNatural_, self->readSystemNatural());
    }));
    const auto refresh = [weak] {
        if (auto self = weak.lock()) self->refreshConflicts();
    };
    observers_.push_back(services_.workspace->onDidLaunch(refresh));
    observers_.push_back(services_.workspace->onDidTerminate(refresh));
    refreshConflicts();

    if (!start()) {
        services_.runLoop->scheduleRepeating(retryInterval, [weak](platform::Timer& timer) {
            auto self = weak.lock();
            if (!self || self->start()) timer.invalidate();
        });
    }
}

bool ScrollTap::start() {
    if (tap_ != nullptr) return true;
    if (!services_.accessibility->isProcessTrusted()) return false;
    platform::TapPort* port = services_.eventTap->createTap(
        platform::Tap::sessionEventTap, platform::Tap::headInsertEventTap,
        platform::Tap::optionDefault, eventMask, &ScrollTap::tapCallback, this);
    if (port == nullptr) return false;
    services_.eventTap->addToMainRunLoop(port);
    services_.eventTap->enable(port, true);
    tap_ = port;
    publish(running_, true);
    return true;
}

Event* ScrollTap::tapCallback(platform::TapProxy, std::uint32_t type, Event* event,
                              void* userInfo) {
    if (userInfo != nullptr) static_cast<ScrollTap*>(userInfo)->handle(type, event);
    return event;
}

void ScrollTap::handle(std::uint32_t type, Event* event) {
    if (type == EventType::scrollWheel) [[likely]] {
        if (event != nullptr) handleScroll(*event);
        return;
    }
    handleOther(type, event);
}

inline void ScrollTap::handleScroll(Event& event) {
    const Classifier::Device& device = classifier_.classify(event);
    const Prefs& prefs = prefs_;
    const bool wanted =
        device.source == Source::trackpad ? prefs.trackpadNatural() : prefs.mouseNatural();
    bool flipped = false;
    if (prefs.enabled() && wanted != systemNatural_) {
        invert(event, prefs.horizontal());
        flipped = true;
    }
    // The same device object as last time has the published name, so only a change of object or
    // of the flip result needs a closer look.
    if (publishedFrom_ != &device || lastInverted_ != flipped) [[unlikely]] {
        publishIfChanged(device, flipped);
    }
}

void ScrollTap::handleOther(std::uint32_t type, Event* event) {
    switch (type) {
        case EventType::tapDisabledByTimeout:
        case EventType::tapDisabledByUserInput:
            if (tap_ != nullptr) services_.eventTap->enable(tap_, true);
            return;
        case EventType::gesture: {
            if (event == nullptr) return;
            const std::optional<int> touching =
                services_.eventTap->touchesMatching(*event, platform::TouchPhase::touching);
            if (!touching) return;
            classifier_.fingers = *touching;
            classifier_.fingersAt = services_.clock->systemUptime();
            return;
        }
        default:
            return;
    }
}

void ScrollTap::publishIfChanged(const Classifier::Device& device, bool flipped) {
    // Names are compared, not sources: two devices of one name count as the same.
    if (!lastDevice_ || lastDevice_->name != device.name || lastInverted_ != flipped) {
        publish(lastDevice_, device);
        publish(lastInverted_, flipped);
    }
    publishedFrom_ = &device;
}

void ScrollTap::invert(Event& event, bool horizontal) {
    flipAxis(event, Field::deltaAxis1, Field::fixedPtDeltaAxis1, Field::pointDeltaAxis1);
    if (horizontal) {
        flipAxis(event, Field::deltaAxis2, Field::fixedPtDeltaAxis2, Field::pointDeltaAxis2);
    }
}

bool ScrollTap::readSystemNatural() {
    services_.globalPreferences->synchronize();
    const std::optional<platform::Value> value =
        services_.globalPreferences->copyValue(systemNaturalKey);
    const bool* natural = value ? std::get_if<bool>(&*value) : nullptr;
    return natural != nullptr ? *natural : true;
}

void ScrollTap::refreshConflicts() {
    std::vector<platform::RunningApp> found;
    for (platform::RunningApp& app : services_.workspace->runningApplications()) {
        const std::string id = app.bundleIdentifier.value_or("");
        if (std::find(knownConflicts.begin(), knownConflicts.end(), id) != knownConflicts.end()) {
            found.push_back(std::move(app));
        }
    }
    publish(conflicts_, std::move(found));
}

void ScrollTap::quitConflicts() {
    const std::vector<platform::RunningApp> apps = conflicts_;
    for (const platform::RunningApp& app : apps)
        services_.workspace->terminate(app);
}
