/*
 * Checks the text, symbols and section order of the settings window as plain data, without
 * creating a widget. Each test fills a SettingsInputs, passes it to describeSettings() and
 * compares the returned description; conflictTitle() and versionText() are also called directly.
 * Sections that are not always present are optional values, so the tests assert that they exist
 * before reading them. Nothing is shared between calls, so cases can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "platform/standin/StandinBundle.h"
#include "settings/SettingsDescription.h"

namespace {

using Device = Classifier::Device;

// The device name becomes the title of the live row, while the source picks its symbol and the
// preference that applies.
const Device trackpad{Source::trackpad, "Trackpad"};
const Device mouse{Source::mouse, "Contoso Wheel Mouse"};

// The inputs come first and the expected row after them. Designated initialisers must follow this
// order, so moving a field means moving it in every case as well.
struct LiveCase {
    const char* what;
    bool running;
    std::optional<Device> device;
    bool enabled;
    bool inverted;
    bool trackpadNatural;
    bool mouseNatural;
    const char* title;
    const char* detail;
    const char* symbol;
};

// The cases fix an order of precedence. A tap that is not running hides everything else in the
// text, then a missing device gives the prompt, then a pause replaces the direction. Only after
// that do the preference for the device's source and the last flip result form the detail: a mouse
// with mouseNatural false and inverted true reads "standard, flipped by Flipwright".
TEST(SettingsDescription, LiveRowFollowsTheTapThePreferencesAndTheDevice) {
    const LiveCase cases[] = {
        {.what = "not running, nothing seen",
         .running = false,
         .device = std::nullopt,
         .enabled = true,
         .inverted = false,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Not running yet",
         .detail = "Waiting for Accessibility access.",
         .symbol = "hand.draw.fill"},
        // The symbol looks at the device only, not at whether the tap runs.
        {.what = "not running, a device from before",
         .running = false,
         .device = mouse,
         .enabled = true,
         .inverted = true,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Not running yet",
         .detail = "Waiting for Accessibility access.",
         .symbol = "computermouse.fill"},
        {.what = "running, nothing scrolled",
         .running = true,
         .device = std::nullopt,
         .enabled = true,
         .inverted = false,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Scroll with your mouse or trackpad",
         .detail = "This shows which device Flipwright saw and how it scrolls.",
         .symbol = "hand.draw.fill"},
        {.what = "flipped mouse",
         .running = true,
         .device = mouse,
         .enabled = true,
         .inverted = true,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Contoso Wheel Mouse",
         .detail = "Scrolling standard, flipped by Flipwright",
         .symbol = "computermouse.fill"},
        {.what = "mouse passed through",
         .running = true,
         .device = mouse,
         .enabled = true,
         .inverted = false,
         .trackpadNatural = true,
         .mouseNatural = true,
         .title = "Contoso Wheel Mouse",
         .detail = "Scrolling natural, as macOS already does",
         .symbol = "computermouse.fill"},
        {.what = "trackpad passed through",
         .running = true,
         .device = trackpad,
         .enabled = true,
         .inverted = false,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Trackpad",
         .detail = "Scrolling natural, as macOS already does",
         .symbol = "rectangle.and.hand.point.up.left.filled"},
        {.what = "flipped trackpad",
         .running = true,
         .device = trackpad,
         .enabled = true,
         .inverted = true,
         .trackpadNatural = false,
         .mouseNatural = false,
         .title = "Trackpad",
         .detail = "Scrolling standard, flipped by Flipwright",
         .symbol = "rectangle.and.hand.point.up.left.filled"},
        {.what = "paused, last flip still published",
         .running = true,
         .device = mouse,
         .enabled = false,
         .inverted = true,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Contoso Wheel Mouse",
         .detail = "Flipwright is paused, so this follows the macOS setting.",
         .symbol = "computermouse.fill"},
        {.what = "paused trackpad",
         .running = true,
         .device = trackpad,
         .enabled = false,
         .inverted = false,
         .trackpadNatural = true,
         .mouseNatural = false,
         .title = "Trackpad",
         .detail = "Flipwright is paused, so this follows the macOS setting.",
         .symbol = "rectangle.and.hand.point.up.left.filled"},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps trust, conflicts and the other unset inputs at their
        // defaults.
        SettingsInputs in;
        in.running = c.running;
        in.lastDevice = c.device;
        in.enabled = c.enabled;
        // This is the result of the last scroll, not a setting, so it can still be true after
        // Flipwright is paused. The paused mouse case checks that the text ignores it then.
        in.lastInverted = c.inverted;
        in.trackpadNatural = c.trackpadNatural;
        in.mouseNatural = c.mouseNatural;
        const SettingsDescription d = describeSettings(in);
        EXPECT_EQ(d.live.sectionTitle, "Right now");
        EXPECT_EQ(d.live.title, c.title);
        EXPECT_EQ(d.live.detail, c.detail);
        EXPECT_EQ(d.live.symbol, c.symbol);
        // The name is passed on even while the tap is not running, although the title does not
        // show it then.
        EXPECT_EQ(d.live.deviceName, c.device ? std::optional(c.device->name) : std::nullopt);
    }
}

// Names are joined with a comma in the order given, and the verb stays "is" even for two.
// Applications without a name are dropped before joining, so {other, unnamed, named} leaves no gap
// or doubled comma between the two names.
TEST(SettingsDescription, ConflictTitleJoinsTheNamedApplications) {
    using App = platform::RunningApp;
    const App named{1, "com.caldis.Mos", "Other Scroller"};
    const App other{2, "com.lujjjh.LinearMouse", "Wheel Helper"};
    const App unnamed{3, "com.theron.UnnaturalScrollWheels", std::nullopt};
    EXPECT_EQ(conflictTitle({named}), "Other Scroller is also running");
    EXPECT_EQ(conflictTitle({named, other}), "Other Scroller, Wheel Helper is also running");
    EXPECT_EQ(conflictTitle({other, unnamed, named}),
              "Wheel Helper, Other Scroller is also running");
    // With no name left, a subject all the same.
    EXPECT_EQ(conflictTitle({unnamed}), "Another scroll utility is also running");
    // An empty name counts as no name, just like a missing one.
    const App empty{4, "com.example.Empty", ""};
    EXPECT_EQ(conflictTitle({unnamed, empty}), "Another scroll utility is also running");
    EXPECT_EQ(conflictTitle({empty, named}), "Other Scroller is also running");

    // An unnamed application still shows the section.
    SettingsInputs in;
    // With trust granted, the conflict is the only warning left to describe.
    in.trusted = true;
    in.conflicts = {unnamed};
    const SettingsDescription d = describeSettings(in);
    // The optional is dereferenced below, so the test must stop here if the section is missing.
    ASSERT_TRUE(d.conflict);
    EXPECT_EQ(d.conflict->symbol, "arrow.triangle.2.circlepath");
    EXPECT_EQ(d.conflict->caption,
              "If it reverses scrolling too, the two cancel each other out. Quit it to let "
              "Flipwright handle scrolling.");
    EXPECT_EQ(d.conflict->button.title, "Quit it");
    EXPECT_EQ(d.conflict->button.action, SettingsAction::quitConflicts);
}

// Two independent flags give four combinations, all listed. The permission warning comes before
// the conflict warning, both sit between the header and the live row, and the other four sections
// are present in each case.
TEST(SettingsDescription, WarningsShowForMissingTrustAndRunningConflicts) {
    using Names = std::vector<std::string>;
    const platform::RunningApp app{1, "com.caldis.Mos", "Other Scroller"};
    struct Case {
        bool trusted;
        bool conflicts;
        Names sections;
    } cases[] = {
        {.trusted = true,
         .conflicts = false,
         .sections = {"header", "live", "direction", "general"}},
        {.trusted = false,
         .conflicts = false,
         .sections = {"header", "permission", "live", "direction", "general"}},
        {.trusted = true,
         .conflicts = true,
         .sections = {"header", "conflict", "live", "direction", "general"}},
        {.trusted = false,
         .conflicts = true,
         .sections = {"header", "permission", "conflict", "live", "direction", "general"}},
    };
    for (const Case& c : cases) {
        SettingsInputs in;
        in.trusted = c.trusted;
        // Without a conflict the list stays empty, which is what leaves the section out.
        if (c.conflicts) in.conflicts = {app};
        EXPECT_EQ(describeSettings(in).sections(), c.sections)
            << "trusted " << c.trusted << ", conflicts " << c.conflicts;
    }
}

TEST(SettingsDescription, FixedTextsAndBindings) {
    // Trust is not set here: the permission section checked below depends on it being false by
    // default.
    SettingsInputs in;
    in.trackpadNatural = false;
    in.mouseNatural = true;
    in.horizontal = false;
    in.enabled = false;
    in.launchAtLogin = true;
    in.systemNatural = false;
    in.version = "2.3.1";
    const SettingsDescription d = describeSettings(in);

    EXPECT_EQ(d.header.title, "Flipwright");
    EXPECT_EQ(d.header.subtitle,
              "Natural on the trackpad, classic on the mouse. No more switching.");
    ASSERT_TRUE(d.permission);
    EXPECT_EQ(d.permission->symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(d.permission->title, "Accessibility access needed");
    // The three escaped bytes are the UTF-8 form of U+203A. The space after them also ends the
    // last hex escape, which would otherwise take in the A of the next word as another digit.
    EXPECT_EQ(d.permission->caption,
              "Turn on Flipwright under Privacy & Security \xE2\x80\xBA Accessibility. It starts "
              "working straight away.");
    EXPECT_EQ(d.permission->button.title, "Fix this");
    EXPECT_EQ(d.permission->button.action, SettingsAction::fixPermission);
    EXPECT_FALSE(d.permission->button.isDefault);

    EXPECT_EQ(d.direction.title, "Direction");
    EXPECT_EQ(d.direction.note,
              "Natural moves the content with your fingers, like an iPhone. Standard is the "
              "classic scroll wheel: roll down and the page moves up. The Magic Mouse counts as a "
              "mouse.");
    EXPECT_EQ(d.direction.trackpad.label, "Trackpad");
    EXPECT_EQ(d.direction.trackpad.symbol, "rectangle.and.hand.point.up.left");
    EXPECT_EQ(d.direction.trackpad.segments, (std::vector<std::string>{"Natural", "Standard"}));
    // The selected value is an index into the segments above, so natural false gives 1,
    // "Standard".
    EXPECT_EQ(d.direction.trackpad.selected, 1);
    EXPECT_EQ(d.direction.mouse.label, "Mouse");
    EXPECT_EQ(d.direction.mouse.symbol, "computermouse");
    // The mouse preference is the opposite of the trackpad's here, so mixing up the two would
    // show.
    EXPECT_EQ(d.direction.mouse.selected, 0);
    EXPECT_EQ(d.direction.sideways.label, "Apply to sideways scrolling too");
    EXPECT_FALSE(d.direction.sideways.on);

    EXPECT_EQ(d.general.title, "General");
    EXPECT_EQ(d.general.enabled.label, "Flipwright on");
    EXPECT_FALSE(d.general.enabled.on);
    EXPECT_EQ(d.general.launchAtLogin.label, "Launch at login");
    EXPECT_TRUE(d.general.launchAtLogin.on);
    EXPECT_EQ(d.general.systemNatural.label, "macOS Natural scrolling");
    // The macOS setting is shown as text rather than as a switch, since Flipwright only reports
    // it.
    EXPECT_EQ(d.general.systemNatural.value, "Off");
    // Default inputs cover the other word, so the system setting counts as natural until it is
    // read.
    EXPECT_EQ(describeSettings(SettingsInputs{}).general.systemNatural.value, "On");
    EXPECT_EQ(d.general.note,
              "Leave the macOS switch as it is. Flipwright works on top of it, whichever way it's "
              "set.");
    EXPECT_EQ(d.general.version.label, "Version");
    EXPECT_EQ(d.general.version.value, "2.3.1");
}

TEST(SettingsDescription, VersionComesFromTheBundleOrReadsDev) {
    platform::standin::StandinBundle bundle;
    bundle.info["CFBundleShortVersionString"] = "1.4";
    EXPECT_EQ(versionText(bundle), "1.4");
    // Without the version key, the fallback text is used instead of an empty string.
    bundle.info.clear();
    EXPECT_EQ(versionText(bundle), "dev");
}

}  // namespace
