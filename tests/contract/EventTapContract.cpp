// Synthesised scroll events through the real tap callback: the field mapping both ways and the
// flip. Only the macOS event services can make such events.
#include <gtest/gtest.h>

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
#include <unistd.h>

#include "pipeline/ScrollTap.h"
#include "platform/macos/MacPlatform.h"
#include "prefs/Prefs.h"
#endif

namespace {

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)

using namespace platform::macos;
namespace Field = platform::Field;

// Timers are never fired: the tests hand events to the callback themselves.
class IdleRunLoop final : public platform::RunLoop {
  public:
    // The function is dropped, yet the caller gets a non-null timer that answers isValid with true
    // until it is invalidated, so code that keeps and checks its timer works as usual.
    std::shared_ptr<platform::Timer> scheduleRepeating(
        double, std::function<void(platform::Timer&)>) override {
        return std::make_shared<IdleTimer>();
    }
    // Postponed work is discarded, so nothing scheduled by one test can run later against services
    // that are already gone.
    void dispatchAfter(double, std::function<void()>) override {}

  private:
    struct IdleTimer final : platform::Timer {
        void invalidate() override { valid = false; }
        bool isValid() const override { return valid; }
        bool valid = true;
    };
};

// Wires the macOS services into a Platform, with only the run loop and the log replaced. Each test
// gets a new fixture and therefore a new set of services.
class MacEventTapContract : public ::testing::Test {
  protected:
    // The members below are constructed before this body runs, so the addresses stored here belong
    // to finished objects. The install has to come before a test asks for platform::current().
    MacEventTapContract() {
        platform::Platform p;
        p.eventTap = &tap;
        p.registry = &registry;
        p.accessibility = &accessibility;
        p.globalPreferences = &global;
        p.distributedCenter = &center;
        p.defaults = &defaults;
        p.loginItems = &loginItems;
        p.workspace = &workspace;
        p.clock = &clock;
        p.runLoop = &runLoop;
        p.log = &log;
        platform::install(p);
    }
    // A destructor's body runs before the members are destroyed, so the shared ScrollTap and Prefs
    // are reset while the services installed above still exist. The next test installs the
    // addresses of its own members.
    ~MacEventTapContract() override {
        ScrollTap::resetSharedForTesting();
        Prefs::resetSharedForTesting();
    }

    // A line-based wheel event, as a mouse without a registry entry sends it.
    static CGEventRef wheel(std::int32_t vertical, std::int32_t horizontal) {
        // The count of 2 makes the first two deltas valid: wheel(3, -2) gives 3 on axis 1, the
        // vertical one, and -2 on axis 2. The caller owns the result and must release it with
        // CFRelease.
        return CGEventCreateScrollWheelEvent2(nullptr, kCGScrollEventUnitLine, 2, vertical,
                                              horizontal, 0);
    }

    MacEventTap tap;
    MacRegistry registry;
    MacAccessibility accessibility;
    MacGlobalPreferences global;
    MacDistributedCenter center;
    // The process id in the domain name keeps two runs at the same time from sharing stored
    // values.
    MacDefaults defaults{"org.flipwright.contract-tap-" + std::to_string(getpid())};
    // Read by the preferences the tap is made with; these tests never change them.
    MacLoginItems loginItems;
    MacWorkspace workspace;
    MacClock clock;
    IdleRunLoop runLoop;
    struct QuietLog final : platform::Log {
        void line(const std::string&) override {}
    } log;
};

// Goes through the wrapper and the system's own accessors in turn, so a field mapped to the wrong
// number shows up even if the wrapper agrees with itself.
TEST_F(MacEventTapContract, FieldsReadAndWriteTheSystemsEvent) {
    const CGEventRef event = wheel(3, -2);
    ASSERT_NE(event, nullptr);
    platform::Event wrapped(event);
    EXPECT_EQ(wrapped.integerField(Field::deltaAxis1), 3);
    EXPECT_EQ(wrapped.integerField(Field::deltaAxis2), -2);
    // An event built in line units is not a continuous one, unlike those of a trackpad.
    EXPECT_EQ(wrapped.integerField(Field::isContinuous), 0);

    wrapped.setIntegerField(Field::pointDeltaAxis1, 7);
    // The system keeps this field as 16.16 fixed point. -1.5 is exactly -98304 / 65536, so it
    // survives the round trip and can be compared for equality.
    wrapped.setDoubleField(Field::fixedPtDeltaAxis2, -1.5);
    EXPECT_EQ(CGEventGetIntegerValueField(event, kCGScrollWheelEventPointDeltaAxis1), 7);
    EXPECT_EQ(CGEventGetDoubleValueField(event, kCGScrollWheelEventFixedPtDeltaAxis2), -1.5);
    EXPECT_EQ(wrapped.integerField(Field::pointDeltaAxis1), 7);
    EXPECT_EQ(wrapped.doubleField(Field::fixedPtDeltaAxis2), -1.5);
    CFRelease(event);
}

TEST_F(MacEventTapContract, TheCallbackFlipsAMouseEventInPlaceWhenTheSystemScrollsNaturally) {
    const std::shared_ptr<ScrollTap> scroll = ScrollTap::create(platform::current());
    // The port is given a raw pointer, so the shared pointer above must stay alive for as long as
    // events are handed to the callback through this port.
    platform::TapPort* port = tap.detachedPort(&ScrollTap::tapCallback, scroll.get());
    const CGEventRef event = wheel(4, -3);
    ASSERT_NE(event, nullptr);
    const CGEventField fields[] = {
        kCGScrollWheelEventDeltaAxis1, kCGScrollWheelEventPointDeltaAxis1,
        kCGScrollWheelEventDeltaAxis2, kCGScrollWheelEventPointDeltaAxis2};
    // The callback changes the event in place, so the old values have to be copied out first. The
    // point deltas are read rather than assumed, since the system derives them from the line
    // counts.
    std::vector<std::int64_t> before;
    for (CGEventField f : fields)
        before.push_back(CGEventGetIntegerValueField(event, f));
    const double fixedBefore =
        CGEventGetDoubleValueField(event, kCGScrollWheelEventFixedPtDeltaAxis1);

    // Getting the same pointer back shows that the event was passed on, neither swallowed nor
    // replaced by a copy.
    EXPECT_EQ(MacEventTap::callback(nullptr, kCGEventScrollWheel, event, port), event);

    // Defaults: the mouse scrolls the standard way, so it is flipped when the system is natural.
    const bool flipped = scroll->systemNatural();
    EXPECT_EQ(scroll->lastInverted(), flipped);
    // The expectation follows the setting of the Mac that runs the test: with natural scrolling
    // the line deltas 4 and -3 must become -4 and 3, otherwise they stay as they were.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(CGEventGetIntegerValueField(event, fields[i]), flipped ? -before[i] : before[i])
            << "field " << fields[i];
    }
    EXPECT_EQ(CGEventGetDoubleValueField(event, kCGScrollWheelEventFixedPtDeltaAxis1),
              flipped ? -fixedBefore : fixedBefore);
    CFRelease(event);
}

TEST_F(MacEventTapContract, ADisabledNoticeWithoutAnEventPassesThrough) {
    const std::shared_ptr<ScrollTap> scroll = ScrollTap::create(platform::current());
    platform::TapPort* port = tap.detachedPort(&ScrollTap::tapCallback, scroll.get());
    // The system reports a disabled tap through the same callback but with no event, so the
    // callback has to act on the type before it touches the event and must hand the null back.
    EXPECT_EQ(MacEventTap::callback(nullptr, kCGEventTapDisabledByTimeout, nullptr, port), nullptr);
    EXPECT_EQ(scroll->disabledByTimeout(), 1u);
    EXPECT_FALSE(tap.isEnabled(port));  // the system knows nothing of a detached port
}

// Unlike the tests above, this one needs a tap that the system really accepts, so it depends on a
// permission that only the user can grant.
TEST_F(MacEventTapContract, TheSessionTapInstallsOnceTrusted) {
    if (!accessibility.isProcessTrusted()) {
        GTEST_SKIP() << "creating a session event tap needs Accessibility access, which this "
                        "process has not been granted";
    }
    const std::shared_ptr<ScrollTap> scroll = ScrollTap::create(platform::current());
    EXPECT_TRUE(scroll->running());
    EXPECT_TRUE(scroll->tapEnabled());
}

#else

// Only one branch of the condition is compiled, so the suite name can be used again here. The test
// is then reported as skipped instead of missing from the results.
TEST(MacEventTapContract, SynthesisedEventsThroughTheRealCallback) {
    GTEST_SKIP() << "synthesised scroll events and the tap callback exist only with the macOS "
                    "event services; the stand-in tap is covered by the pipeline tests";
}

#endif

}  // namespace
