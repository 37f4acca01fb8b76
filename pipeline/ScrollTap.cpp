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

// Two adjacent fields as one value: both axes' deltas then go through one set of operations.
using BitsPair = std::uint64_t __attribute__((vector_size(16)));
using RealPair = double __attribute__((vector_size(16)));

// The most negative 64-bit value has no negation; it becomes the most positive one, which keeps
// the reversed direction at the largest magnitude there is. Without a branch, so that the same
// steps serve one field or a pair.
template <class Bits>
[[gnu::always_inline]] constexpr Bits negatedBits(Bits bits) {
    const Bits negative = 0 - bits;
    // Only that value and its wrapped negation both have the sign bit set.
    return negative - ((bits & negative) >> 63);
}

constexpr std::int64_t negated(std::int64_t value) {
    return static_cast<std::int64_t>(negatedBits(static_cast<std::uint64_t>(value)));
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

// Each flip reads every field it changes before it writes any, triple by triple, vertical first.
[[gnu::always_inline]] inline void flipVertical(Event& event) {
    const std::int64_t delta = event.integerField(Field::deltaAxis1);
    const double fixed = event.doubleField(Field::fixedPtDeltaAxis1);
    const std::int64_t point = event.integerField(Field::pointDeltaAxis1);
    event.setIntegerField(Field::deltaAxis1, negated(delta));
    event.setDoubleField(Field::fixedPtDeltaAxis1, -fixed);
    event.setIntegerField(Field::pointDeltaAxis1, negated(point));
}

// Lane 0 holds the vertical field, lane 1 the horizontal one; on the plain event each pair is
// adjacent in memory, so it loads, negates and stores at once.
[[gnu::always_inline]] inline void flipBothAxes(Event& event) {
    const auto bits = [&](int field) {
        return static_cast<std::uint64_t>(event.integerField(field));
    };
    const std::uint64_t delta1 = bits(Field::deltaAxis1);
    const double fixed1 = event.doubleField(Field::fixedPtDeltaAxis1);
    const std::uint64_t point1 = bits(Field::pointDeltaAxis1);
    const std::uint64_t delta2 = bits(Field::deltaAxis2);
    const double fixed2 = event.doubleField(Field::fixedPtDeltaAxis2);
    const std::uint64_t point2 = bits(Field::pointDeltaAxis2);
    const BitsPair delta = negatedBits(BitsPair{delta1, delta2});
    const RealPair fixed = -RealPair{fixed1, fixed2};
    const BitsPair point = negatedBits(BitsPair{point1, point2});
    for (int axis = 0; axis < 2; ++axis) {
        event.setIntegerField(Field::deltaAxis1 + axis, static_cast<std::int64_t>(delta[axis]));
        event.setDoubleField(Field::fixedPtDeltaAxis1 + axis, fixed[axis]);
        event.setIntegerField(Field::pointDeltaAxis1 + axis,
                              static_cast<std::int64_t>(point[axis]));
    }
}

// `invert`, inlined into the scroll path.
[[gnu::always_inline]] inline void flipDeltas(Event& event, bool horizontal) {
    if (horizontal) {
        flipBothAxes(event);
    } else {
        flipVertical(event);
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
            if (auto self = weak.lock()) self->followSystemSetting();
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
    std::uint64_t senderID;
    const Classifier::Device* device = self->classifier_.classifyCached(*event, senderID);
    if (device == nullptr) [[unlikely]]
        return self->scrollWithLookUps(*event, senderID);
    return self->finishScroll(*device, *event);
}

inline Event* ScrollTap::finishScroll(const Classifier::Device& device, Event& event) {
    // The choices are read on every event, so a change applies to the next one.
    const std::uint8_t prefs = prefs_.bits();
    if (&device != decidedFor_ || prefs != decidedPrefs_) [[unlikely]] {
        return decide(device, prefs, event);
    }
    ++*decidedCount_;
    // One comparison tells all three apart: below is none, above is the vertical one alone.
    const Flip flip = decidedFlip_;
    if (flip == Flip::bothAxes) {
        flipBothAxes(event);
        return &event;
    }
    if (flip > Flip::bothAxes) [[unlikely]]
        return flipVerticalOnly(event);
    return &event;
}

Event* ScrollTap::flipVerticalOnly(Event& event) {
    flipVertical(event);
    return &event;
}

Event* ScrollTap::scrollWithLookUps(Event& event, std::uint64_t senderID) {
    return finishScroll(classifier_.classify(event, senderID), event);
}

Event* ScrollTap::handleOther(std::uint32_t type, Event* event) {
    switch (type) {
        case EventType::tapDisabledByTimeout:
        case EventType::tapDisabledByUserInput:
            ++(type == EventType::tapDisabledByTimeout ? disabledByTimeout_ : disabledByUserInput_);
            lastDisabledAt_ = services_.clock->systemUptime();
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

Event* ScrollTap::decide(const Classifier::Device& device, std::uint8_t prefs, Event& event) {
    const unsigned natural = unsigned{Prefs::trackpadNaturalBit}
                             << static_cast<unsigned>(device.source);
    const bool wanted = (prefs & natural) != 0;
    const bool flipped = (prefs & Prefs::enabledBit) != 0 && wanted != systemNatural_;
    if (flipped) flipDeltas(event, (prefs & Prefs::horizontalBit) != 0);
    // Kept before publishing, so that a change of the system setting seen by an observer still
    // clears it.
    decidedFor_ = &device;
    decidedPrefs_ = prefs;
    decidedFlip_ = !flipped                              ? Flip::none
                   : (prefs & Prefs::horizontalBit) != 0 ? Flip::bothAxes
                                                         : Flip::vertical;
    Counts& counts = counts_[static_cast<unsigned>(device.source)];
    decidedCount_ = flipped ? &counts.flipped : &counts.passed;
    ++*decidedCount_;
    // Names are compared, not sources: two devices of one name count as the same.
    if (!lastDevice_ || lastDevice_->name != device.name || lastInverted_ != flipped) {
        changes_[changeCount_++ % changesKept] =
            Change{services_.clock->systemUptime(), &device, flipped};
        publish(lastDevice_, device);
        publish(lastInverted_, flipped);
    }
    return &event;
}

void ScrollTap::followSystemSetting() {
    publish(systemNatural_, readSystemNatural());
    decidedFor_ = nullptr;
}

void ScrollTap::invert(Event& event, bool horizontal) {
    flipDeltas(event, horizontal);
}

bool ScrollTap::readSystemNatural() {
    return systemNaturalSetting(*services_.globalPreferences);
}

bool ScrollTap::systemNaturalSetting(platform::GlobalPreferences& preferences) {
    preferences.synchronize();
    const std::optional<platform::Value> value =
        preferences.copyValue(platform::GlobalPreferences::naturalScrollingKey);
    const bool* natural = value ? std::get_if<bool>(&*value) : nullptr;
    return natural != nullptr ? *natural : true;
}

std::vector<platform::RunningApp> ScrollTap::conflictsAmong(
    std::vector<platform::RunningApp> apps) {
    std::erase_if(apps, [](const platform::RunningApp& app) {
        const std::string id = app.bundleIdentifier.value_or("");
        return std::find(knownConflicts.begin(), knownConflicts.end(), id) == knownConflicts.end();
    });
    return apps;
}

void ScrollTap::refreshConflicts() {
    publish(conflicts_, conflictsAmong(services_.workspace->runningApplications()));
}

std::vector<ScrollTap::Change> ScrollTap::recentChanges() const {
    const std::uint64_t kept = std::min<std::uint64_t>(changeCount_, changesKept);
    std::vector<Change> out;
    out.reserve(kept);
    for (std::uint64_t i = changeCount_ - kept; i < changeCount_; ++i)
        out.push_back(changes_[i % changesKept]);
    return out;
}

void ScrollTap::quitConflicts() {
    const std::vector<platform::RunningApp> apps = conflicts_;
    for (const platform::RunningApp& app : apps)
        services_.workspace->terminate(app);
}
