#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pipeline/Flip.h"
#include "support/StandinTest.h"

namespace {

using namespace platform::standin;
using platform::Event;
namespace Field = platform::Field;
namespace EventType = platform::EventType;

class ScrollTapTest : public StandinTest {
  protected:
    ScrollTapTest() { addAllToRegistry(p.registry); }
};

TEST_F(ScrollTapTest, WaitsForTrustThenStartsWithinOneRetryAndStopsRetrying) {
    ScrollTap& tap = ScrollTap::shared();
    EXPECT_FALSE(tap.running());
    EXPECT_EQ(p.time.activeTimers(), 1);
    // Without a running tap the event comes back as it was, although a mouse would be flipped by
    // default, and no device is published.
    const Event unseen = post(scrollEvent(usbMouse, 3, 0));
    EXPECT_EQ(unseen.integerField(Field::deltaAxis1), 3);
    EXPECT_FALSE(tap.lastDevice());

    p.time.advance(1.0);
    // Granting trust starts nothing by itself. At 1.99 seconds the tap is still waiting, and only
    // the retry at 2.0 notices the change.
    p.accessibility.trusted = true;
    p.time.advance(0.99);
    EXPECT_FALSE(tap.running());
    p.time.advance(0.01);  // the retry two seconds after creation
    EXPECT_TRUE(tap.running());
    EXPECT_EQ(p.time.activeTimers(), 0);
    // Starting a tap that already runs reports success and creates no second one, as the count of
    // one below shows.
    EXPECT_TRUE(tap.start());
    EXPECT_EQ(p.eventTap.tapsCreated(), 1);
}

// The retry timer is needed only while the tap can't start, so none may be left behind here.
TEST_F(ScrollTapTest, TrustedAtCreationStartsAtOnceWithoutTimer) {
    runningTap();
    EXPECT_EQ(p.time.activeTimers(), 0);
    EXPECT_TRUE(p.eventTap.tapEnabled());
}

TEST_F(ScrollTapTest, TapCreationFailureKeepsRetrying) {
    p.accessibility.trusted = true;
    p.eventTap.failCreation = true;
    ScrollTap& tap = ScrollTap::shared();
    // Trust is there but creation fails at 2, 4 and 6 seconds. A failure must not end the retries,
    // since the one at 8 seconds is what finally starts the tap.
    p.time.advance(6.0);
    EXPECT_FALSE(tap.running());
    p.eventTap.failCreation = false;
    p.time.advance(2.0);
    EXPECT_TRUE(tap.running());
}

TEST_F(ScrollTapTest, RetryTimerInvalidatesItselfOnceTheTapIsGone) {
    ScrollTap::shared();
    // Destroys the tap while its retry is still pending. The firing at two seconds must cope with
    // the missing tap and end the timer.
    ScrollTap::resetSharedForTesting();
    p.time.advance(2.0);
    EXPECT_EQ(p.time.activeTimers(), 0);
}

// By default: the preferences' own defaults (on, sideways too, the trackpad natural and the mouse
// not), on a system with natural scrolling; each case names what it changes.
struct FlipCase {
    bool enabled = Prefs::enabledChoice.byDefault;
    bool horizontal = Prefs::horizontalChoice.byDefault;
    bool systemNatural = true;
    bool trackpadNatural = Prefs::trackpadNaturalChoice.byDefault;
    bool mouseNatural = Prefs::mouseNaturalChoice.byDefault;
    // Must be set by each case, because the test dereferences it without a check.
    const StandinDevice* device = nullptr;
    // The expected flip of the vertical axis. Sideways deltas flip only if horizontal is on as
    // well.
    bool flipped = false;
};

class FlipTable : public ScrollTapTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTable, FlipsExactlyWhenWantedDiffersFromTheSystem) {
    const FlipCase& c = GetParam();
    // Has to come before runningTap(): a tap that already exists wouldn't see the new value until
    // a notification.
    p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey),
                            c.systemNatural);
    Prefs& prefs = Prefs::shared();
    prefs.setEnabled(c.enabled);
    prefs.setHorizontal(c.horizontal);
    prefs.setTrackpadNatural(c.trackpadNatural);
    prefs.setMouseNatural(c.mouseNatural);
    ScrollTap& tap = runningTap();

    // A device with fingers needs its gesture first, because the fallback rules take the touch
    // into account when the scroll starts. Zero fingers means that no gesture is sent.
    if (c.device->fingers) gesture(c.device->fingers);
    // The two axes differ in size and sign, so a mix-up between them would show. A full flip turns
    // 3, 3.0 and 30 into -3, -3.0 and -30, and -2 into 2; with horizontal off, -2 and -20 stay.
    const Event before = scrollEvent(*c.device, 3, -2, 1);
    const Event after = post(before);
    const int vSign = c.flipped ? -1 : 1;
    const int hSign = c.flipped && c.horizontal ? -1 : 1;
    EXPECT_EQ(after.integerField(Field::deltaAxis1), vSign * 3);
    EXPECT_EQ(after.doubleField(Field::fixedPtDeltaAxis1), vSign * 3.0);
    EXPECT_EQ(after.integerField(Field::pointDeltaAxis1), vSign * 30);
    EXPECT_EQ(after.integerField(Field::deltaAxis2), hSign * -2);
    EXPECT_EQ(after.doubleField(Field::fixedPtDeltaAxis2), hSign * -2.0);
    EXPECT_EQ(after.integerField(Field::pointDeltaAxis2), hSign * -20);
    EXPECT_EQ(tap.lastInverted(), c.flipped);
    // Stops the test here if nothing was published, since the next line dereferences the optional.
    ASSERT_TRUE(tap.lastDevice());
    EXPECT_EQ(tap.lastDevice()->name, c.device->expectedName);
}

// An event flips when the tap is enabled and the direction wanted for its device differs from the
// system's. On a natural system the trackpad, wanted natural, passes and a mouse, wanted standard,
// flips; a standard system swaps the two, and so does swapping the preferences. The last two cases
// would both flip if the tap were enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlipTable,
    ::testing::Values(FlipCase{.device = &builtInTrackpad, .flipped = false},
                      FlipCase{.device = &usbMouse, .flipped = true},
                      FlipCase{.device = &lineWheel, .flipped = true},
                      FlipCase{.device = &continuousMouse, .flipped = true},
                      FlipCase{.horizontal = false, .device = &usbMouse, .flipped = true},
                      FlipCase{.systemNatural = false, .device = &builtInTrackpad, .flipped = true},
                      FlipCase{.systemNatural = false, .device = &usbMouse, .flipped = false},
                      FlipCase{.trackpadNatural = false,
                               .mouseNatural = true,
                               .device = &builtInTrackpad,
                               .flipped = true},
                      FlipCase{.trackpadNatural = false,
                               .mouseNatural = true,
                               .device = &usbMouse,
                               .flipped = false},
                      FlipCase{.enabled = false, .device = &usbMouse, .flipped = false},
                      FlipCase{.enabled = false,
                               .systemNatural = false,
                               .device = &builtInTrackpad,
                               .flipped = false}));

TEST_F(ScrollTapTest, VerticalOnlyScrollWritesNegatedZerosSideways) {
    runningTap();
    const Event after = post(scrollEvent(usbMouse, 1, 0));
    EXPECT_EQ(after.integerField(Field::deltaAxis2), 0);
    EXPECT_EQ(after.doubleField(Field::fixedPtDeltaAxis2), 0.0);
    // Negative zero compares equal to zero, so the check above passes either way. The sign bit
    // alone shows that the sideways axis was written too.
    EXPECT_TRUE(std::signbit(after.doubleField(Field::fixedPtDeltaAxis2)));
}

TEST_F(ScrollTapTest, MostNegativeDeltaBecomesMostPositive) {
    Event e = scrollEvent(usbMouse, 0, 0);
    e.setIntegerField(Field::deltaAxis1, std::numeric_limits<std::int64_t>::min());
    e.setIntegerField(Field::pointDeltaAxis2, std::numeric_limits<std::int64_t>::max());
    flipBothAxes(e);
    EXPECT_EQ(e.integerField(Field::deltaAxis1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(e.integerField(Field::pointDeltaAxis2), -std::numeric_limits<std::int64_t>::max());
}

// A change of either the device name or the flip publishes both values, so the count rises in
// twos. Repeats of the same decision stay silent.
TEST_F(ScrollTapTest, PublishesOnlyWhenNameOrFlipChanges) {
    ScrollTap& tap = runningTap();
    std::vector<std::string> seen;
    auto sub = tap.subscribe([&] { seen.push_back("announce"); });
    for (int i = 0; i < 5; ++i)
        post(scrollEvent(usbMouse, 1, 0));
    EXPECT_EQ(seen.size(), 2u);  // lastDevice, then lastInverted
    gesture(2);
    post(scrollEvent(builtInTrackpad, 1, 0, 1));
    post(scrollEvent(builtInTrackpad, 1, 0, 2));
    EXPECT_EQ(seen.size(), 4u);
    Prefs::shared().setEnabled(false);  // Prefs announces on its own, not the tap
    // Only the name changes here, since the flip was already false for the trackpad, yet both
    // values are announced and the count goes from 4 to 6.
    post(scrollEvent(usbMouse, 1, 0));
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_FALSE(tap.lastInverted());
    post(scrollEvent(usbMouse, 1, 0));
    EXPECT_EQ(seen.size(), 6u);
}

// The tap first tries the rules that need no call and, when one needs the clock, runs them again
// in full; either way an event counts once, under the kind and flip it was given.
TEST_F(ScrollTapTest, CountsEachEventOnceByKindFlipAndRule) {
    ScrollTap& tap = runningTap();
    post(scrollEvent(lineWheel, 1, 0));              // fallback: mouse, flipped
    post(scrollEvent(lineWheel, 1, 0));              // the same decision again
    gesture(2);                                      // fingers on the surface
    post(scrollEvent(continuousMouse, 1, 0, 1));     // unknown sender, a phase: the clock is read
    post(scrollEvent(continuousMouse, 1, 0, 0, 1));  // coasting keeps the trackpad
    post(scrollEvent(builtInTrackpad, 1, 0, 1));     // from the registry: not a fallback
    post(scrollEvent(builtInTrackpad, 1, 0, 2));
    // The two wheel events and the two from the unknown sender make four. The trackpad's four
    // passes are a different set: two fallback events and the two named from the registry.
    EXPECT_EQ(tap.classifier().fallbackEvents(), 4u);
    EXPECT_EQ(tap.counts(Source::mouse).flipped, 2u);
    EXPECT_EQ(tap.counts(Source::mouse).passed, 0u);
    EXPECT_EQ(tap.counts(Source::trackpad).passed, 4u);
    EXPECT_EQ(tap.counts(Source::trackpad).flipped, 0u);
}

TEST_F(ScrollTapTest, PublishedValuesAreAssignedAfterTheAnnouncement) {
    ScrollTap& tap = runningTap();
    std::vector<std::pair<bool, bool>> states;  // (has device, inverted) at each announcement
    auto sub = tap.subscribe(
        [&] { states.emplace_back(tap.lastDevice().has_value(), tap.lastInverted()); });
    post(scrollEvent(usbMouse, 1, 0));
    // Each announcement comes just before its own assignment: the first still sees no device, the
    // second sees the device but the old flip. A subscriber that reads the tap during the call
    // therefore gets the previous value.
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}}));
    EXPECT_TRUE(tap.lastInverted());
}

TEST_F(ScrollTapTest, DevicesWithTheSameNameCountAsTheSame) {
    // A second sender with the same product name as the mouse, so the two entries differ in ID but
    // yield equal names.
    p.registry.add(900,
                   {"IOHIDEventService", {{"Product", std::string(usbMouse.expectedName)}}, 0});
    ScrollTap& tap = runningTap();
    post(scrollEvent(usbMouse, 1, 0));
    int announcements = 0;
    // Subscribed only after the first event, so that its two announcements aren't counted.
    auto sub = tap.subscribe([&] { ++announcements; });
    Event twin = scrollEvent(usbMouse, 1, 0);
    twin.senderID = 900;  // another mouse of the same model
    post(twin);
    EXPECT_EQ(announcements, 0);
}

// Two devices in turn trade the kept decisions; each keeps its own flip, its counter and the
// announcements of a change, and a new choice or system setting reaches both.
TEST_F(ScrollTapTest, TwoDevicesInTurnKeepTheirOwnFlipsCountsAndAnnouncements) {
    p.registry.add(900,
                   {"IOHIDEventService", {{"Product", std::string(usbMouse.expectedName)}}, 0});
    ScrollTap& tap = runningTap();
    Event twin = scrollEvent(usbMouse, 1, 2);
    twin.senderID = 900;  // another mouse of the same model
    const auto dy = [&](const Event& e) { return post(e).integerField(Field::deltaAxis1); };
    const auto dx = [&](const Event& e) { return post(e).integerField(Field::deltaAxis2); };
    gesture(2);
    int announcements = 0;
    auto sub = tap.subscribe([&] { ++announcements; });
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(dy(scrollEvent(builtInTrackpad, 1, 0, 2)), 1);
        EXPECT_EQ(tap.lastDevice()->name, "Trackpad");
        EXPECT_EQ(dy(scrollEvent(usbMouse, 1, 0)), -1);
        EXPECT_TRUE(tap.lastInverted());
    }
    EXPECT_EQ(announcements, 12);  // both values at each of the six changes
    EXPECT_EQ(tap.counts(Source::trackpad).passed, 3u);
    EXPECT_EQ(tap.counts(Source::mouse).flipped, 3u);
    // The twin and the mouse in turn show nothing new.
    announcements = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(dy(twin), -1);
        EXPECT_EQ(dy(scrollEvent(usbMouse, 1, 0)), -1);
    }
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(tap.counts(Source::mouse).flipped, 9u);

    Prefs::shared().setHorizontal(false);
    EXPECT_EQ(dx(twin), 2);
    EXPECT_EQ(dx(scrollEvent(usbMouse, 1, 2)), 2);
    EXPECT_EQ(dy(twin), -1);
    p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey), false);
    p.distributedCenter.post(platform::GlobalPreferences::naturalScrollingChanged);
    EXPECT_EQ(dy(scrollEvent(usbMouse, 1, 0)), 1);
    EXPECT_EQ(dy(twin), 1);
    EXPECT_EQ(dy(scrollEvent(builtInTrackpad, 1, 0, 2)), -1);
}

// Switching flipping off and on between two mice the registry does not know, which share the
// plain name, and a wheel with no sender: no kept decision outlives the choice, whichever of
// them the next event finds.
TEST_F(ScrollTapTest, AChoiceChangedBetweenTwoMiceAndAFallbackReachesEveryKeptDecision) {
    runningTap();
    Event first = scrollEvent(usbMouse, 1, 0);
    first.senderID = 901;
    Event second = first;
    second.senderID = 902;
    const auto dy = [&](const Event& e) { return post(e).integerField(Field::deltaAxis1); };
    Prefs& prefs = Prefs::shared();
    for (const Event& mouse : {first, second, first}) {
        EXPECT_EQ(dy(mouse), -1) << mouse.senderID;
        prefs.setEnabled(false);
        EXPECT_EQ(dy(scrollEvent(lineWheel, 1, 0)), 1) << mouse.senderID;
        prefs.setEnabled(true);
    }
}

// With no one subscribed, a trackpad and a mouse in turn still count every change: the first
// two are recorded at their times, the turns after them are counted on the second, and the next
// change of another kind ends the turns. The counts keep the events of the decisions a new
// system setting clears.
TEST_F(ScrollTapTest, ChangesInTurnAreCountedUnobservedAndCountsOutliveTheirDecisions) {
    ScrollTap& tap = runningTap();
    gesture(2);
    const int rounds = 13;  // 26 changes: more than the ring keeps
    const double start = p.time.systemUptime() + 1.0;
    for (int round = 0; round < rounds; ++round) {
        p.time.advance(1.0);
        post(scrollEvent(builtInTrackpad, 1, 0, 2));
        post(scrollEvent(usbMouse, 1, 0));
    }
    EXPECT_EQ(tap.changeCount(), 2u * rounds);
    EXPECT_EQ(tap.lastDevice()->name, usbMouse.expectedName);
    EXPECT_TRUE(tap.lastInverted());
    p.time.advance(1.0);
    post(scrollEvent(travelMouse, 1, 0));
    ASSERT_EQ(tap.changeCount(), 2u * rounds + 1);
    const std::vector<ScrollTap::Change> recent = tap.recentChanges();
    ASSERT_EQ(recent.size(), 3u);
    const struct {
        std::string_view name;
        bool flipped;
        double at;
        std::uint64_t number, turns;
    } expected[] = {{"Trackpad", false, start, 1, 0},
                    {usbMouse.expectedName, true, start, 2, 2 * rounds - 2},
                    {travelMouse.expectedName, true, start + rounds, 2 * rounds + 1, 0}};
    for (std::size_t i = 0; i < recent.size(); ++i) {
        EXPECT_EQ(recent[i].device->name, expected[i].name) << i;
        EXPECT_EQ(recent[i].flipped, expected[i].flipped) << i;
        EXPECT_DOUBLE_EQ(recent[i].at, expected[i].at) << i;
        EXPECT_EQ(recent[i].number, expected[i].number) << i;
        EXPECT_EQ(recent[i].turns, expected[i].turns) << i;
    }
    p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey), false);
    p.distributedCenter.post(platform::GlobalPreferences::naturalScrollingChanged);
    post(scrollEvent(builtInTrackpad, 1, 0, 2));
    post(scrollEvent(usbMouse, 1, 0));
    EXPECT_EQ(tap.counts(Source::trackpad).passed, static_cast<std::uint64_t>(rounds));
    EXPECT_EQ(tap.counts(Source::trackpad).flipped, 1u);
    EXPECT_EQ(tap.counts(Source::mouse).flipped, static_cast<std::uint64_t>(rounds + 1));
    EXPECT_EQ(tap.counts(Source::mouse).passed, 1u);
}

// The tap keeps its own copy of the system setting and rereads it only when notified. The wanted
// direction stays natural throughout, so the change of that copy alone turns a pass into a flip.
TEST_F(ScrollTapTest, SystemSettingFollowsTheNotification) {
    ScrollTap& tap = runningTap();
    EXPECT_TRUE(tap.systemNatural());
    gesture(2);
    EXPECT_EQ(post(scrollEvent(builtInTrackpad, 4, 0, 1)).integerField(Field::deltaAxis1), 4);
    int announcements = 0;
    auto sub = tap.subscribe([&] { ++announcements; });
    p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey), false);
    EXPECT_TRUE(tap.systemNatural());  // not seen until the notification
    p.distributedCenter.post(platform::GlobalPreferences::naturalScrollingChanged);
    EXPECT_FALSE(tap.systemNatural());
    p.distributedCenter.post(
        platform::GlobalPreferences::naturalScrollingChanged);  // unchanged still announces
    EXPECT_EQ(announcements, 2);
    const Event after = post(scrollEvent(builtInTrackpad, 4, 0, 2));
    EXPECT_EQ(after.integerField(Field::deltaAxis1), -4);  // the same trackpad, now flipped
}

// An integer 0 isn't read as false: a value that isn't a boolean counts as natural scrolling. The
// check below also requires that the preferences were synchronised at least once.
TEST_F(ScrollTapTest, SystemSettingOfAnotherTypeReadsNatural) {
    p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey),
                            std::int64_t{0});
    EXPECT_TRUE(ScrollTap::shared().systemNatural());
    EXPECT_GT(p.globalPreferences.synchronizations, 0);
}

TEST_F(ScrollTapTest, DisabledTapIsEnabledAgainWhileTrusted) {
    runningTap();
    for (std::uint32_t type :
         {EventType::tapDisabledByTimeout, EventType::tapDisabledByUserInput}) {
        p.eventTap.disable(type);
        EXPECT_TRUE(p.eventTap.tapEnabled());
    }
    EXPECT_EQ(post(scrollEvent(usbMouse, 1, 0)).integerField(Field::deltaAxis1), -1);
}

// Every notice the tap is looked at on, crossed with trust and with the state its tap is in.
enum class TapState { enabled, disabled, tornDown, none };
// The notices by what they ask: trust (the Accessibility notice, the settings window's look), the
// tap (a wake, a switch back), or the system's disabled notices.
enum class Notice { trust, tap, disabled };
struct NoticeCase {
    const char* name;
    bool trusted;
    TapState state;
    Notice notice;
    bool running, enabled;
    int created;  // taps created in all, the first one included
    std::uint64_t lost, reenabled, madeAnew;
    bool retrying;
};

class TapNoticeTest : public ScrollTapTest, public ::testing::WithParamInterface<NoticeCase> {};

const NoticeCase noticeCases[] = {
    // Access withdrawn: any notice that reaches the tap removes it and starts the retry.
    {"UntrustedEnabledTrustLook", false, TapState::enabled, Notice::trust, false, false, 1, 1, 0, 0,
     true},
    {"UntrustedEnabledTapLook", false, TapState::enabled, Notice::tap, false, false, 1, 1, 0, 0,
     true},
    {"UntrustedEnabledDisabled", false, TapState::enabled, Notice::disabled, false, false, 1, 1, 0,
     0, true},
    {"UntrustedDisabledTrustLook", false, TapState::disabled, Notice::trust, false, false, 1, 1, 0,
     0, true},
    {"UntrustedDisabledTapLook", false, TapState::disabled, Notice::tap, false, false, 1, 1, 0, 0,
     true},
    {"UntrustedDisabledDisabled", false, TapState::disabled, Notice::disabled, false, false, 1, 1,
     0, 0, true},
    {"UntrustedTornDownTrustLook", false, TapState::tornDown, Notice::trust, false, false, 1, 1, 0,
     0, true},
    {"UntrustedTornDownTapLook", false, TapState::tornDown, Notice::tap, false, false, 1, 1, 0, 0,
     true},
    // A torn-down tap hears no disabled notice.
    {"UntrustedTornDownDisabled", false, TapState::tornDown, Notice::disabled, true, false, 1, 0, 0,
     0, false},
    {"UntrustedNoneTrustLook", false, TapState::none, Notice::trust, false, false, 0, 0, 0, 0,
     true},
    {"UntrustedNoneTapLook", false, TapState::none, Notice::tap, false, false, 0, 0, 0, 0, true},
    {"UntrustedNoneDisabled", false, TapState::none, Notice::disabled, false, false, 0, 0, 0, 0,
     true},
    // Trusted: the trust look leaves a tap alone; the tap look mends it; a disabled notice
    // enables it again.
    {"TrustedEnabledTrustLook", true, TapState::enabled, Notice::trust, true, true, 1, 0, 0, 0,
     false},
    {"TrustedEnabledTapLook", true, TapState::enabled, Notice::tap, true, true, 1, 0, 0, 0, false},
    {"TrustedEnabledDisabled", true, TapState::enabled, Notice::disabled, true, true, 1, 0, 0, 0,
     false},
    {"TrustedDisabledTrustLook", true, TapState::disabled, Notice::trust, true, false, 1, 0, 0, 0,
     false},
    {"TrustedDisabledTapLook", true, TapState::disabled, Notice::tap, true, true, 1, 0, 1, 0,
     false},
    {"TrustedDisabledDisabled", true, TapState::disabled, Notice::disabled, true, true, 1, 0, 0, 0,
     false},
    {"TrustedTornDownTrustLook", true, TapState::tornDown, Notice::trust, true, false, 1, 0, 0, 0,
     false},
    {"TrustedTornDownTapLook", true, TapState::tornDown, Notice::tap, true, true, 2, 0, 0, 1,
     false},
    {"TrustedTornDownDisabled", true, TapState::tornDown, Notice::disabled, true, false, 1, 0, 0, 0,
     false},
    // No tap yet (creation failed, and works now): a look makes one before the retry would.
    {"TrustedNoneTrustLook", true, TapState::none, Notice::trust, true, true, 1, 0, 0, 0, false},
    {"TrustedNoneTapLook", true, TapState::none, Notice::tap, true, true, 1, 0, 0, 0, false},
    {"TrustedNoneDisabled", true, TapState::none, Notice::disabled, false, false, 0, 0, 0, 0, true},
};

TEST_P(TapNoticeTest, ReactsToEachNoticeByTrustAndTapState) {
    const NoticeCase& c = GetParam();
    p.accessibility.trusted = true;
    p.eventTap.failCreation = c.state == TapState::none;
    ScrollTap& tap = ScrollTap::shared();
    p.eventTap.failCreation = false;
    if (c.state == TapState::disabled) p.eventTap.disableSilently();
    if (c.state == TapState::tornDown) p.eventTap.tearDown();
    p.accessibility.trusted = c.trusted;

    // Each notice of the kind, one after the other, gives the same result as either alone.
    for (int round = 0; round < 2; ++round) {
        switch (c.notice) {
            case Notice::trust:
                if (round == 0)
                    p.distributedCenter.post(platform::Accessibility::listChanged);
                else
                    tap.checkTrust();  // the settings window's look
                break;
            case Notice::tap:
                if (round == 0)
                    p.systemNotices.wake();
                else
                    p.systemNotices.switchBack();
                break;
            case Notice::disabled:
                p.eventTap.disable(round == 0 ? EventType::tapDisabledByTimeout
                                              : EventType::tapDisabledByUserInput);
                break;
        }
        p.time.runDue();  // what waits for the next turn
        EXPECT_EQ(tap.running(), c.running) << round;
        EXPECT_EQ(tap.tapEnabled(), c.enabled) << round;
        EXPECT_EQ(p.eventTap.tapsCreated(), c.created) << round;
        EXPECT_EQ(tap.trustLost(), c.lost) << round;
        EXPECT_EQ(tap.reenabledAfterWake(), c.reenabled) << round;
        EXPECT_EQ(tap.tapsMadeAnew(), c.madeAnew) << round;
        EXPECT_EQ(p.time.activeTimers() == 1, c.retrying) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Notices, TapNoticeTest, ::testing::ValuesIn(noticeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTapTest, TrustLostRemovesTheTapAndARegrantMakesANewOneWithinARetry) {
    ScrollTap& tap = runningTap();
    post(scrollEvent(usbMouse, 1, 0));
    std::uint64_t sender = 0;
    const Classifier::Device* mouse =
        tap.classifier().classifyCached(scrollEvent(usbMouse, 1, 0), sender);
    ASSERT_NE(mouse, nullptr);
    p.time.advance(10.0);
    p.accessibility.trusted = false;
    p.distributedCenter.post(platform::Accessibility::listChanged);
    EXPECT_FALSE(tap.running());
    EXPECT_EQ(tap.lastTrustLostAt(), p.time.now());
    EXPECT_TRUE(tap.lastTrustLossSeenAtOnce());
    // Nothing holds the scrolls up, and nothing flips them.
    EXPECT_EQ(post(scrollEvent(usbMouse, 1, 0)).integerField(Field::deltaAxis1), 1);

    p.time.advance(0.5);
    p.accessibility.trusted = true;  // granted again without a notice: the retry finds it
    p.time.advance(ScrollTap::retryInterval);
    EXPECT_TRUE(tap.running());
    EXPECT_EQ(p.eventTap.tapsCreated(), 2);
    EXPECT_EQ(tap.tapsMadeAnew(), 1u);
    EXPECT_EQ(p.time.activeTimers(), 0);
    // The same classifier and its cache, the same choices: the mouse flips again at once.
    EXPECT_EQ(tap.classifier().classifyCached(scrollEvent(usbMouse, 1, 0), sender), mouse);
    EXPECT_EQ(post(scrollEvent(usbMouse, 1, 0)).integerField(Field::deltaAxis1), -1);
}

TEST_F(ScrollTapTest, WithoutTheNoticeTheHeldUpScrollsEndAtTheTimeoutAndAreNeverHeldAgain) {
    ScrollTap& tap = runningTap();
    p.accessibility.trusted = false;  // withdrawn, unannounced
    Event held = scrollEvent(usbMouse, 1, 0);
    EXPECT_EQ(p.eventTap.post(EventType::scrollWheel, held), nullptr);
    p.time.advance(platform::standin::StandinEventTap::stallTimeout);
    EXPECT_FALSE(tap.running());
    EXPECT_FALSE(p.eventTap.tapEnabled());
    EXPECT_EQ(tap.disabledByTimeout(), 1u);
    EXPECT_FALSE(tap.lastTrustLossSeenAtOnce());
    EXPECT_EQ(post(scrollEvent(usbMouse, 1, 0)).integerField(Field::deltaAxis1), 1);
}

TEST_F(ScrollTapTest, GestureRecordsTouchingFingersAndUnconvertibleOnesAreIgnored) {
    ScrollTap& tap = runningTap();
    p.time.advance(5);
    gesture(3);
    EXPECT_EQ(tap.classifier().fingers, 3);
    EXPECT_EQ(tap.classifier().fingersAt, p.time.now());
    // This gesture has one finger and comes a second later, so if it were recorded, both the count
    // of 3 and the time stamp would change.
    Event odd = gestureEvent(1);
    odd.convertible = false;
    p.time.advance(1);
    const Event before = odd;
    EXPECT_EQ(*p.eventTap.post(EventType::gesture, odd), before);
    EXPECT_EQ(tap.classifier().fingers, 3);
    EXPECT_NE(tap.classifier().fingersAt, p.time.now());
}

// Without user data the callback has no tap to decide with, so it hands back the same pointer and
// leaves the event alone, even for a mouse that would be flipped by default.
TEST_F(ScrollTapTest, CallbackWithoutUserDataPassesTheEventUntouched) {
    Event e = scrollEvent(usbMouse, 2, 2);
    const Event before = e;
    EXPECT_EQ(ScrollTap::tapCallback(nullptr, EventType::scrollWheel, &e, nullptr), &e);
    EXPECT_EQ(e, before);
}

// --- Conflicting utilities ---

TEST_F(ScrollTapTest, ConflictsFollowLaunchesAndTerminationsInWorkspaceOrder) {
    // Four apps are running before the tap exists, and one of them counts as a conflict. Matching
    // goes by the exact identifier: the displayed name plays no part, another letter case doesn't
    // match, and an app without an identifier is passed over.
    p.workspace.launch("com.example.editor", "Editor");
    p.workspace.launch("com.lujjjh.LinearMouse", "Wheel Helper");
    p.workspace.launch(std::nullopt, "No identifier");
    p.workspace.launch("com.caldis.mos", "Wrong case");
    ScrollTap& tap = ScrollTap::shared();
    ASSERT_EQ(tap.conflicts().size(), 1u);

    // Launched while the tap exists, so the list has to follow by itself. The new app goes after
    // the earlier one, in the order of the workspace.
    const platform::RunningApp second =
        p.workspace.launch("com.pilotmoon.scroll-reverser", "Second");
    ASSERT_EQ(tap.conflicts().size(), 2u);
    EXPECT_EQ(tap.conflicts()[0].localizedName, "Wheel Helper");
    EXPECT_EQ(tap.conflicts()[1], second);

    p.workspace.quit(second.pid);
    EXPECT_EQ(tap.conflicts().size(), 1u);
}

// Any launch reassigns the list, even one that leaves it empty as before, so subscribers hear of
// it once. An announcement therefore doesn't prove that the conflicts changed.
TEST_F(ScrollTapTest, RefreshAssignsEvenWhenUnchanged) {
    ScrollTap& tap = ScrollTap::shared();
    int announcements = 0;
    auto sub = tap.subscribe([&] { ++announcements; });
    p.workspace.launch("com.example.editor");
    EXPECT_EQ(announcements, 1);
    EXPECT_TRUE(tap.conflicts().empty());
}

TEST_F(ScrollTapTest, QuitConflictsAsksEachPolitely) {
    const auto a = p.workspace.launch("com.theron.UnnaturalScrollWheels");
    const auto b = p.workspace.launch("com.caldis.Mos");
    // This app ignores the request to quit, so being asked and being gone can be told apart: both
    // are asked, in order, but only the first leaves the list.
    p.workspace.refusing.push_back(b.pid);
    ScrollTap& tap = ScrollTap::shared();
    tap.quitConflicts();
    EXPECT_EQ(p.workspace.terminateRequests, (std::vector<std::int64_t>{a.pid, b.pid}));
    ASSERT_EQ(tap.conflicts().size(), 1u);  // the refusing one stays listed
    EXPECT_EQ(tap.conflicts()[0].pid, b.pid);
    p.workspace.terminateRequests.clear();
    ScrollTap::resetSharedForTesting();
    // The app quits while no tap exists. The next tap must build its list from what is running
    // now, and with nothing in it no request goes out.
    p.workspace.quit(b.pid);
    ScrollTap::shared().quitConflicts();
    EXPECT_TRUE(p.workspace.terminateRequests.empty());
}

}  // namespace

namespace {

DeviceIdentity identityOf(const StandinDevice& device) {
    return {std::string(*device.product), device.vendorID, device.productID};
}

}  // namespace

// Every kind, system setting, kind's choice and device's own choice, through the tap; set
// before the first event and after it, when the sender is already cached.
TEST_F(ScrollTapTest, OwnDirectionOverTheKindsThroughTheTap) {
    for (const StandinDevice* device : {&builtInTrackpad, &travelMouse}) {
        for (const bool system : {true, false}) {
            for (const bool kind : {true, false}) {
                for (const std::optional<bool> own :
                     {std::optional<bool>(), std::optional(true), std::optional(false)}) {
                    for (const bool afterFirst : {false, true}) {
                        SCOPED_TRACE(::testing::Message()
                                     << device->label << " system " << system << " kind " << kind
                                     << " own " << (own ? int(*own) : -1) << " after "
                                     << afterFirst);
                        ScrollTap::resetSharedForTesting();
                        Prefs::resetSharedForTesting();
                        p.defaults.storedRecords.clear();
                        p.globalPreferences.set(
                            std::string(platform::GlobalPreferences::naturalScrollingKey), system);
                        Prefs& prefs = Prefs::shared();
                        if (device->expectedTrackpad) {
                            prefs.setTrackpadNatural(kind);
                        } else {
                            prefs.setMouseNatural(kind);
                        }
                        const auto choose = [&] {
                            prefs.devices().set(identityOf(*device), device->expectedTrackpad, own,
                                                true);
                        };
                        if (!afterFirst) choose();
                        ScrollTap& tap = runningTap();
                        if (afterFirst) {
                            post(scrollEvent(*device, 1, 0, 1));
                            choose();
                        }
                        const bool flipped = own.value_or(kind) != system;
                        const Event after = post(scrollEvent(*device, 3, 2, 2));
                        EXPECT_EQ(after.integerField(Field::deltaAxis1), flipped ? -3 : 3);
                        EXPECT_EQ(after.integerField(Field::deltaAxis2), flipped ? -2 : 2);
                        EXPECT_EQ(tap.lastInverted(), flipped);
                        ASSERT_TRUE(tap.lastDevice());
                        EXPECT_EQ(tap.lastDevice()->ownNatural, own);
                    }
                }
            }
        }
    }
}

TEST_F(ScrollTapTest, OwnDirectionLeavesOtherDevicesOfTheKindAndFollowsANewSender) {
    Prefs::shared().devices().set(identityOf(magicMouse), false, true, false);
    runningTap();
    gesture(1);
    EXPECT_EQ(post(scrollEvent(magicMouse, 3, 0, 1)).integerField(Field::deltaAxis1), 3);
    EXPECT_EQ(post(scrollEvent(usbMouse, 3, 0)).integerField(Field::deltaAxis1), -3);
    EXPECT_EQ(post(scrollEvent(travelMouse, 3, 0)).integerField(Field::deltaAxis1), -3);
    // Unplugged and back: a new sender, the same identity.
    StandinDevice again = magicMouse;
    again.sender = 0x2000000E5;
    addToRegistry(p.registry, again);
    EXPECT_EQ(post(scrollEvent(again, 3, 0, 1)).integerField(Field::deltaAxis1), 3);
    // Letting it follow its kind again flips it as the other mice.
    Prefs::shared().devices().set(identityOf(magicMouse), false, std::nullopt, true);
    EXPECT_EQ(post(scrollEvent(again, 3, 0, 2)).integerField(Field::deltaAxis1), -3);
    EXPECT_FALSE(ScrollTap::shared().lastDevice()->ownNatural);
}

// A device with a choice of its own that turns up marks it used; the list is written on the next
// turn, never while the tap handles the event.
TEST_F(ScrollTapTest, AChoiceUsedByADeviceThatTurnsUpIsWrittenOnTheNextTurn) {
    DeviceChoices& choices = Prefs::shared().devices();
    choices.set(identityOf(magicMouse), false, true, false);
    choices.set(identityOf(travelMouse), false, false, true);
    runningTap();
    const int writes = p.defaults.writes;
    post(scrollEvent(magicMouse, 3, 0, 1));
    EXPECT_EQ(p.defaults.writes, writes);
    p.time.runDue();
    EXPECT_EQ(p.defaults.writes, writes + 1);
    const std::vector<platform::UserDefaults::Record>& stored =
        p.defaults.storedRecords.at(std::string(DeviceChoices::key));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(DeviceChoices::choiceOf(stored[0])->identity, identityOf(magicMouse));
    EXPECT_TRUE(DeviceChoices::choiceOf(stored[0])->used);
}
