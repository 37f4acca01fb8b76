#include "pipeline/ScrollTap.h"

#include <algorithm>

#include "pipeline/Flip.h"
#include "prefs/Prefs.h"

using platform::Event;
namespace EventType = platform::EventType;

namespace {

std::shared_ptr<ScrollTap>& sharedSlot() {
    static std::shared_ptr<ScrollTap> slot;
    return slot;
}

}  // namespace

// The source's natural bit in the packed preferences is the trackpad's shifted by the source.
static_assert(Prefs::mouseNaturalBit == Prefs::trackpadNaturalBit
                                            << static_cast<unsigned>(Source::mouse));
static_assert(static_cast<unsigned>(Source::trackpad) == 0);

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
      classifier_(services.registry, *services.clock, &Prefs::shared().devices()) {
    systemNatural_ = readSystemNatural();
}

ScrollTap::~ScrollTap() {
    // The port goes with us; it must not call back into a destroyed object.
    if (tap_ != nullptr) {
        services_.eventTap->enable(tap_, false);
        services_.eventTap->removeTap(tap_);
    }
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
    observers_.push_back(Prefs::shared().devices().applied.subscribe([weak] {
        if (auto self = weak.lock()) self->followDeviceChoices();
    }));
    observers_.push_back(services_.workspace->onDidLaunch(refresh));
    observers_.push_back(services_.workspace->onDidTerminate(refresh));
    refreshConflicts();

    // Trust is asked for on notices only, never by polling: this one is the quickest but is
    // undocumented, so the disabled notices, a wake and a switch back ask too.
    observers_.push_back(
        services_.distributedCenter->addObserver(platform::Accessibility::listChanged, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->atNotice_ = true;
            self->checkTrust();
            self->atNotice_ = false;
            self->services_.runLoop->dispatchAfter(trustSettleDelay, [weak] {
                if (auto again = weak.lock()) again->checkTrust();
            });
        }));
    if (services_.systemNotices != nullptr) {
        const auto check = [weak] {
            if (auto self = weak.lock()) self->checkTap();
        };
        observers_.push_back(services_.systemNotices->onDidWake(check));
        observers_.push_back(services_.systemNotices->onSessionDidBecomeActive(check));
    }

    if (!start()) scheduleRetry();
}

void ScrollTap::scheduleRetry() {
    if (retry_ && retry_->isValid()) return;
    const std::weak_ptr<ScrollTap> weak = weak_from_this();
    retry_ = services_.runLoop->scheduleRepeating(retryInterval, [weak](platform::Timer& timer) {
        auto self = weak.lock();
        if (!self || self->start()) timer.invalidate();
    });
}

void ScrollTap::stop() {
    services_.eventTap->enable(tap_, false);
    services_.eventTap->removeTap(tap_);
    tap_ = nullptr;
    note(trustLost_);
    lastLossAtOnce_ = atNotice_;
    publish(running_, false);
    scheduleRetry();
}

void ScrollTap::checkTrust() {
    if (!services_.accessibility->isProcessTrusted()) {
        if (tap_ != nullptr) stop();
    } else if (tap_ == nullptr) {
        start();
    }
}

void ScrollTap::checkTap() {
    if (!services_.accessibility->isProcessTrusted()) {
        if (tap_ != nullptr) stop();
        return;
    }
    if (tap_ != nullptr && !services_.eventTap->isValid(tap_)) {
        services_.eventTap->removeTap(tap_);
        tap_ = nullptr;
        if (!start()) {
            publish(running_, false);
            scheduleRetry();
        }
        return;
    }
    if (tap_ == nullptr) {
        start();
    } else if (!services_.eventTap->isEnabled(tap_)) {
        services_.eventTap->enable(tap_, true);
        note(reenabled_);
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
    if (madeBefore_) note(madeAnew_);
    madeBefore_ = true;
    if (retry_) retry_->invalidate();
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
    Decision& decision = *current_;
    if (&device != decision.device || prefs != decision.prefs) [[unlikely]] {
        return switchDecision(device, prefs, event);
    }
    return apply(decision, event);
}

inline Event* ScrollTap::apply(Decision& decision, Event& event) {
    ++decision.events;
    // One comparison tells all three apart: below is none, above is the vertical one alone.
    const Flip flip = decision.flip;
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
            if (tap_ == nullptr) break;
            // Enabled again without access, the tap would hold the events up once more. It is
            // removed on the next turn, not under its own callback.
            if (services_.accessibility->isProcessTrusted()) {
                services_.eventTap->enable(tap_, true);
            } else {
                services_.runLoop->dispatchAfter(0.0, [weak = weak_from_this()] {
                    if (auto self = weak.lock()) self->checkTrust();
                });
            }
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

inline bool ScrollTap::publishDecision(const Classifier::Device& device, bool flipped) {
    // Names are compared, not sources: two devices of one name count as the same.
    const bool sameName =
        lastDevice_ != nullptr && (lastDevice_ == &device || lastDevice_->name == device.name);
    if (sameName && lastInverted_ == flipped) return true;
    publishChange(device, flipped);
    return false;
}

void ScrollTap::publishChange(const Classifier::Device& device, bool flipped) {
    // The turns since the latest record end with this change: they are that record's.
    if (records_ != 0) changes_[(records_ - 1) & (changesRing - 1)].turns += turns_;
    changeCount_ += turns_ + 1;
    turns_ = 0;
    changes_[records_++ & (changesRing - 1)] =
        Change{services_.clock->systemUptime(), &device, flipped, changeCount_, 0};
    show(device, flipped);
}

inline void ScrollTap::show(const Classifier::Device& device, bool flipped) {
    publish(lastDevice_, &device);
    publish(lastInverted_, flipped);
}

Event* ScrollTap::announceTurn(const Classifier::Device& device, bool flipped, Event& event) {
    ++turns_;
    show(device, flipped);
    return &event;
}

Event* ScrollTap::switchDecision(const Classifier::Device& device, std::uint8_t prefs,
                                 Event& event) {
    Decision& other = otherDecision();
    if (&device != other.device || prefs != other.prefs) return decide(device, prefs, event);
    current_ = &other;
    ++other.events;
    const Flip flip = other.flip;
    if (flip == Flip::bothAxes) {
        flipBothAxes(event);
    } else if (flip == Flip::vertical) [[unlikely]] {
        flipVertical(event);
    }
    // What is shown is the other decision's device and flip, or the same name and flip. With no
    // one to tell, a turn is counted and assigned unannounced, and calls nothing.
    if (alike_) return &event;
    if (observed()) [[unlikely]]
        return announceTurn(device, flip != Flip::none, event);
    ++turns_;
    lastDevice_ = &device;
    lastInverted_ = flip != Flip::none;
    return &event;
}

Event* ScrollTap::decide(const Classifier::Device& device, std::uint8_t prefs, Event& event) {
    const unsigned natural = unsigned{Prefs::trackpadNaturalBit}
                             << static_cast<unsigned>(device.source);
    const bool wanted = device.ownNatural.value_or((prefs & natural) != 0);
    const bool flipped = (prefs & Prefs::enabledBit) != 0 && wanted != systemNatural_;
    if (flipped) flipDeltas(event, (prefs & Prefs::horizontalBit) != 0);
    // The decision used longer ago gives way. Kept before publishing, so that a change of the
    // system setting seen by an observer still clears it.
    Decision& decision = otherDecision();
    retire(decision);
    decision = Decision{&device, prefs,
                        !flipped                              ? Flip::none
                        : (prefs & Prefs::horizontalBit) != 0 ? Flip::bothAxes
                                                              : Flip::vertical,
                        1};
    current_ = &decision;
    // What was shown is the other decision's name and flip, when there is one; an observer
    // that clears the decisions leaves one without a device.
    const bool unchanged = publishDecision(device, flipped);
    alike_ = unchanged && decisions_[0].device != nullptr && decisions_[1].device != nullptr;
    return &event;
}

void ScrollTap::retire(Decision& decision) {
    if (decision.device != nullptr) {
        Counts& counts = counts_[static_cast<unsigned>(decision.device->source)];
        (decision.flip != Flip::none ? counts.flipped : counts.passed) += decision.events;
    }
    decision = Decision{};
}

void ScrollTap::forgetDecisions() {
    retire(decisions_[0]);
    retire(decisions_[1]);
    alike_ = false;
}

ScrollTap::Counts ScrollTap::counts(Source source) const {
    Counts counts = counts_[static_cast<unsigned>(source)];
    for (const Decision& decision : decisions_) {
        if (decision.device == nullptr || decision.device->source != source) continue;
        (decision.flip != Flip::none ? counts.flipped : counts.passed) += decision.events;
    }
    return counts;
}

void ScrollTap::followSystemSetting() {
    publish(systemNatural_, readSystemNatural());
    forgetDecisions();
}

void ScrollTap::followDeviceChoices() {
    classifier_.refreshChoices();
    forgetDecisions();
    // The last device's own direction changes in place: what shows it is told, and reads it anew.
    if (lastDevice_ != nullptr) publish(lastDevice_, lastDevice_);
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
    const std::uint64_t kept = std::min<std::uint64_t>(records_, changesKept);
    std::vector<Change> out;
    out.reserve(kept);
    for (std::uint64_t i = records_ - kept; i < records_; ++i)
        out.push_back(changes_[i & (changesRing - 1)]);
    if (!out.empty()) out.back().turns += turns_;
    return out;
}

void ScrollTap::quitConflicts() {
    const std::vector<platform::RunningApp> apps = conflicts_;
    for (const platform::RunningApp& app : apps)
        services_.workspace->terminate(app);
}
