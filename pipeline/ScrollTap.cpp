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
// the reversed direction at the largest magnitude there is. Without a branch, and in operations
// that also work on a pair of lanes at once.
constexpr std::int64_t negated(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    const std::uint64_t negative = 0 - bits;
    // Only that value and its wrapped negation both have the sign bit set.
    return static_cast<std::int64_t>(negative - ((negative & bits) >> 63));
}
static_assert(negated(std::numeric_limits<std::int64_t>::min()) ==
              std::numeric_limits<std::int64_t>::max());
static_assert(negated(std::numeric_limits<std::int64_t>::max()) ==
              std::numeric_limits<std::int64_t>::min() + 1);
static_assert(negated(-3) == 3 && negated(0) == 0);

// The source's natural bit in the packed preferences is the trackpad's shifted by the source.
static_assert(Prefs::mouseNaturalBit == Prefs::trackpadNaturalBit
                                            << static_cast<unsigned>(Source::mouse));
static_assert(static_cast<unsigned>(Source::trackpad) == 0);

// The horizontal field of each triple follows the vertical one.
static_assert(Field::deltaAxis2 == Field::deltaAxis1 + 1 &&
              Field::fixedPtDeltaAxis2 == Field::fixedPtDeltaAxis1 + 1 &&
              Field::pointDeltaAxis2 == Field::pointDeltaAxis1 + 1);

// Negates the triples of the first `axes` axes, vertical first. Every field is read before any is
// written; on the plain event the two axes' adjacent fields then go as pairs.
template <int axes>
[[gnu::always_inline]] inline void flipAxes(Event& event) {
    std::int64_t delta[axes], point[axes];
    double fixed[axes];
    for (int a = 0; a < axes; ++a) {
        delta[a] = event.integerField(Field::deltaAxis1 + a);
        fixed[a] = event.doubleField(Field::fixedPtDeltaAxis1 + a);
        point[a] = event.integerField(Field::pointDeltaAxis1 + a);
    }
    for (int a = 0; a < axes; ++a) {
        event.setIntegerField(Field::deltaAxis1 + a, negated(delta[a]));
        event.setDoubleField(Field::fixedPtDeltaAxis1 + a, -fixed[a]);
        event.setIntegerField(Field::pointDeltaAxis1 + a, negated(point[a]));
    }
}

// `invert`, inlined into the scroll path.
[[gnu::always_inline]] inline void flipDeltas(Event& event, bool horizontal) {
    if (horizontal) {
        flipAxes<2>(event);
    } else {
        flipAxes<1>(event);
    }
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
    observers_.push_back(services_.distributedCenter->addObserver(
        platform::GlobalPreferences::naturalScrollingChanged, [weak] {
            if (auto self = weak.lock())
                self->publish(self->systemNatural_, self->readSystemNatural());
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
    auto* self = static_cast<ScrollTap*>(userInfo);
    if (self == nullptr) [[unlikely]]
        return event;
    if (type != EventType::scrollWheel) [[unlikely]]
        return self->handleOther(type, event);
    if (event == nullptr) [[unlikely]]
        return event;
    const Classifier::Device* device = self->classifier_.classifyCached(*event);
    if (device == nullptr) [[unlikely]]
        return self->scrollWithLookUps(*event);
    return self->finishScroll(*device, *event);
}

inline Event* ScrollTap::finishScroll(const Classifier::Device& device, Event& event) {
    // The choices are read on every event, so a change applies to the next one.
    const unsigned prefs = prefs_.bits();
    const unsigned natural = unsigned{Prefs::trackpadNaturalBit}
                             << static_cast<unsigned>(device.source);
    const unsigned system = systemNatural_ ? natural : 0;
    const bool flipped = (prefs & Prefs::enabledBit) != 0 && (prefs & natural) != system;
    if (flipped) flipDeltas(event, (prefs & Prefs::horizontalBit) != 0);
    // The same device object as last time has the published name, so only a change of object or
    // of the flip result needs a closer look.
    if (publishedFrom_ != &device || lastInverted_ != flipped) [[unlikely]] {
        return publishIfChanged(device, flipped, &event);
    }
    return &event;
}

Event* ScrollTap::scrollWithLookUps(Event& event) {
    return finishScroll(classifier_.classify(event), event);
}

Event* ScrollTap::handleOther(std::uint32_t type, Event* event) {
    switch (type) {
        case EventType::tapDisabledByTimeout:
        case EventType::tapDisabledByUserInput:
            if (tap_ != nullptr) services_.eventTap->enable(tap_, true);
            break;
        case EventType::gesture: {
            if (event == nullptr) break;
            const std::optional<int> touching =
                services_.eventTap->touchesMatching(*event, platform::TouchPhase::touching);
            if (!touching) break;
            classifier_.fingers = *touching;
            classifier_.fingersAt = services_.clock->systemUptime();
            break;
        }
        default:
            break;
    }
    return event;
}

Event* ScrollTap::publishIfChanged(const Classifier::Device& device, bool flipped, Event* event) {
    // Names are compared, not sources: two devices of one name count as the same.
    if (!lastDevice_ || lastDevice_->name != device.name || lastInverted_ != flipped) {
        publish(lastDevice_, device);
        publish(lastInverted_, flipped);
    }
    publishedFrom_ = &device;
    return event;
}

void ScrollTap::invert(Event& event, bool horizontal) {
    flipDeltas(event, horizontal);
}

bool ScrollTap::readSystemNatural() {
    services_.globalPreferences->synchronize();
    const std::optional<platform::Value> value =
        services_.globalPreferences->copyValue(platform::GlobalPreferences::naturalScrollingKey);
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
