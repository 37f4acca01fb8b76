#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "pipeline/Classifier.h"
#include "platform/Observable.h"
#include "platform/Platform.h"

class Prefs;

// Owns the session event tap and the published pipeline state. Every scroll-wheel event is
// classified and, when the direction wanted for its device (its own, else its kind's) differs
// from the system setting, its deltas are negated in place before any application sees it.
class ScrollTap : public platform::Observable, public std::enable_shared_from_this<ScrollTap> {
  public:
    // Bundle identifiers of other utilities that reverse scrolling.
    static constexpr std::array<std::string_view, 4> knownConflicts = {
        "com.pilotmoon.scroll-reverser",
        "com.theron.UnnaturalScrollWheels",
        "com.caldis.Mos",
        "com.lujjjh.LinearMouse",
    };
    static constexpr double retryInterval = 2.0;
    // The system announces a change of the Accessibility list while it is still being applied,
    // so trust is read again this long after the notice.
    static constexpr double trustSettleDelay = 1.0;
    static constexpr std::uint64_t eventMask =
        platform::Tap::maskFor(platform::EventType::scrollWheel) |
        platform::Tap::maskFor(platform::EventType::gesture);

    // What the tap has counted since it was created, for the diagnostics report.
    struct Counts {
        std::uint64_t flipped = 0;
        std::uint64_t passed = 0;
    };
    // A published change of the last device or of its flip, at the clock's uptime. Two devices
    // used at once change what is shown on every event, back and forth: those changes are
    // counted on the change they follow, as turns, rather than recorded one by one.
    struct Change {
        double at = 0.0;
        const Classifier::Device* device = nullptr;  // valid for the life of the classifier
        bool flipped = false;
        std::uint64_t number = 0;  // among all changes since the tap was made, from 1
        // The changes right after it that went back to the change before it and then to it
        // again, in turn; they came between `at` and the next change.
        std::uint64_t turns = 0;
    };
    static constexpr std::size_t changesKept = 20;

    static ScrollTap& shared();
    static std::shared_ptr<ScrollTap> create(const platform::Platform& services);
    ~ScrollTap();

    bool running() const { return running_; }
    std::optional<Classifier::Device> lastDevice() const {
        return lastDevice_ != nullptr ? std::optional(*lastDevice_) : std::nullopt;
    }
    bool lastInverted() const { return lastInverted_; }
    bool systemNatural() const { return systemNatural_; }
    const std::vector<platform::RunningApp>& conflicts() const { return conflicts_; }
    Classifier& classifier() { return classifier_; }
    const Classifier& classifier() const { return classifier_; }
    bool tapEnabled() const { return tap_ != nullptr && services_.eventTap->isEnabled(tap_); }
    Counts counts(Source source) const;
    std::uint64_t disabledByTimeout() const { return disabledByTimeout_; }
    std::uint64_t disabledByUserInput() const { return disabledByUserInput_; }
    // The uptime when the system last disabled the tap; none if it never did.
    std::optional<double> lastDisabledAt() const { return lastDisabledAt_; }
    // How often the tap was removed because access was withdrawn, created after an earlier one,
    // and enabled again after a wake or a user switch; each with the uptime of the last time.
    std::uint64_t trustLost() const { return trustLost_.count; }
    std::optional<double> lastTrustLostAt() const { return trustLost_.last; }
    // Whether the last loss was seen at the system's notice of the change, before any scroll
    // could be held up; any later look leaves the scrolls held up until then.
    bool lastTrustLossSeenAtOnce() const { return lastLossAtOnce_; }
    std::uint64_t tapsMadeAnew() const { return madeAnew_.count; }
    std::optional<double> lastMadeAnewAt() const { return madeAnew_.last; }
    std::uint64_t reenabledAfterWake() const { return reenabled_.count; }
    std::optional<double> lastReenabledAfterWakeAt() const { return reenabled_.last; }
    // The last `changesKept` changes recorded, oldest first, and how many there were in all,
    // turns included.
    std::vector<Change> recentChanges() const;
    std::uint64_t changeCount() const { return changeCount_ + turns_; }

    // Both read only the services given, so they serve also where no tap exists.
    static bool systemNaturalSetting(platform::GlobalPreferences& preferences);
    static std::vector<platform::RunningApp> conflictsAmong(std::vector<platform::RunningApp> apps);

    // Installs the tap if it can; true when a tap is installed, now or before.
    bool start();
    // Asks for trust: without it the tap goes at once (a tap that lost access holds up every
    // scroll of the session), with it a missing tap is made.
    void checkTrust();
    // After a wake or a user switch: the tap is enabled again if it was disabled, and made anew
    // if the system no longer holds it.
    void checkTap();
    void quitConflicts();
    void refreshConflicts();
    bool readSystemNatural();

    // For a sender seen before, a rule that needs neither the registry nor the clock, and the
    // device and choices of the last decision, the scroll path flips both axes inline and calls
    // nothing. The vertical-only flip, misses, deciding afresh and the other event types are
    // jumps at its end.
    static platform::Event* tapCallback(platform::TapProxy proxy, std::uint32_t type,
                                        platform::Event* event, void* userInfo);

    // Tests start each case from a fresh shared object.
    static void resetSharedForTesting();

  private:
    explicit ScrollTap(const platform::Platform& services);
    void observe();
    // Removes the tap, as its access has gone, and waits for access again.
    void stop();
    void scheduleRetry();
    // The rest of a scroll event once its device is known: the flip, when the device and the
    // choices are those of the last decision, else `switchDecision`.
    platform::Event* finishScroll(const Classifier::Device& device, platform::Event& event);
    struct Decision;
    // A decision, applied to an event it stands for.
    [[gnu::always_inline]] static platform::Event* apply(Decision& decision,
                                                         platform::Event& event);
    // Each returns `event`, so that the scroll path reaches them by a jump rather than a call and
    // keeps no registers of its own.
    [[gnu::noinline, gnu::cold]] platform::Event* scrollWithLookUps(platform::Event& event,
                                                                    std::uint64_t senderID);
    // Apart from the pair flip, so that the compiler does not share the vertical fields' loads
    // between the two and split the pairs up again.
    [[gnu::noinline]] static platform::Event* flipVerticalOnly(platform::Event& event);
    [[gnu::noinline]] platform::Event* handleOther(std::uint32_t type, platform::Event* event);
    // A device or choices other than those of the last decision: the other one kept, if it
    // stands for them, else `decide`.
    [[gnu::noinline]] platform::Event* switchDecision(const Classifier::Device& device,
                                                      std::uint8_t prefs, platform::Event& event);
    // Decides the flip afresh, applies it, keeps the decision and publishes what changed.
    [[gnu::noinline, gnu::cold]] platform::Event* decide(const Classifier::Device& device,
                                                         std::uint8_t prefs,
                                                         platform::Event& event);
    // Records and publishes the latest device and flip, when either differs from those shown;
    // true when neither did.
    bool publishDecision(const Classifier::Device& device, bool flipped);
    // Records and publishes them, known to differ.
    void publishChange(const Classifier::Device& device, bool flipped);
    // A turn to the other decision, told to those who subscribed; returns `event`, so that the
    // scroll path reaches it by a jump.
    [[gnu::noinline, gnu::cold]] platform::Event* announceTurn(const Classifier::Device& device,
                                                               bool flipped,
                                                               platform::Event& event);
    // Publishes the shown device, then its flip.
    void show(const Classifier::Device& device, bool flipped);
    // Adds the events a decision stood for to the counts, and forgets it.
    void retire(Decision& decision);
    // Gives up both decisions, after a change of what else the flip depends on: the system
    // setting or a device's own direction.
    void forgetDecisions();
    void followSystemSetting();
    // After a device's own direction changed: the devices look theirs up again, and the kept
    // decisions go, as after a change of the system setting.
    void followDeviceChoices();

    const platform::Platform services_;
    // Both shared objects live for the process, so the one read on every event is kept at hand.
    const Prefs& prefs_;
    bool running_ = false;
    // The classifier's own object, so that a change costs no copy on the event path.
    const Classifier::Device* lastDevice_ = nullptr;
    bool lastInverted_ = false;
    bool systemNatural_ = true;
    std::vector<platform::RunningApp> conflicts_;
    Classifier classifier_;
    platform::TapPort* tap_ = nullptr;
    // The last two decisions, each with its device object, the choices it was made with and
    // the flip it chose. One stands for every later event with both the same, as the flip
    // depends on nothing else but the system setting and the device's own direction, whose
    // changes clear them. `current_` is the one of the last event: `lastDevice_` and
    // `lastInverted_` were brought up to date with it, so an event it stands for has nothing to
    // publish. Each counts the events it stood for, so that such an event costs one increment;
    // `counts_` holds those of the decisions given up. Neither moves when the other stands for an
    // event: `current_` does.
    enum class Flip : std::uint8_t { none, bothAxes, vertical };
    struct Decision {
        const Classifier::Device* device = nullptr;
        std::uint8_t prefs = 0;
        // What it does to an event, the horizontal choice already applied.
        Flip flip = Flip::none;
        std::uint64_t events = 0;
    };
    std::array<Decision, 2> decisions_{};
    Decision* current_ = &decisions_[0];
    // The two decisions' addresses exclusive-ored: with `current_` it gives the other one in two
    // loads and no branch. The tap is never copied or moved, so they stay where they are.
    const std::uintptr_t eitherDecision_ = reinterpret_cast<std::uintptr_t>(&decisions_[0]) ^
                                           reinterpret_cast<std::uintptr_t>(&decisions_[1]);
    Decision& otherDecision() {
        return *reinterpret_cast<Decision*>(reinterpret_cast<std::uintptr_t>(current_) ^
                                            eitherDecision_);
    }
    // Whether the two decisions show one name and one flip, so that a turn of the other shows
    // nothing new.
    bool alike_ = false;
    std::array<Counts, 2> counts_{};
    std::uint64_t disabledByTimeout_ = 0;
    std::uint64_t disabledByUserInput_ = 0;
    std::optional<double> lastDisabledAt_;
    struct Tally {
        std::uint64_t count = 0;
        std::optional<double> last;
    };
    void note(Tally& tally) {
        ++tally.count;
        tally.last = services_.clock->systemUptime();
    }
    Tally trustLost_;
    Tally madeAnew_;
    Tally reenabled_;
    bool madeBefore_ = false;
    bool atNotice_ = false;
    bool lastLossAtOnce_ = false;
    std::shared_ptr<platform::Timer> retry_;
    // A ring of the last changes recorded, each at `records_` when it came, modulo the ring's
    // size: a power of two, so that a place costs a mask.
    static constexpr std::size_t changesRing = std::bit_ceil(changesKept);
    std::array<Change, changesRing> changes_{};
    std::uint64_t records_ = 0;
    // The changes up to the latest record, its turns as folded into it so far, and the turns
    // since, which the next record folds in; a turn costs an increment.
    std::uint64_t changeCount_ = 0;
    std::uint64_t turns_ = 0;
    std::vector<platform::Subscription> observers_;
};
