#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "app/Findings.h"
#include "pipeline/Classifier.h"
#include "platform/Utf8.h"
#include "platform/posix/Instances.h"
#include "support/StandinTest.h"

namespace {

using namespace platform::standin;
using platform::Event;
namespace EventType = platform::EventType;

// A report as a script would read it: the heading, the findings ("- " a sentence, up to a blank
// line), then "label: value" lines.
struct Parsed {
    std::string heading;
    std::vector<std::string> findings;
    std::multimap<std::string, std::string> values;
    std::vector<std::string> malformed;

    std::size_t count(const std::string& label) const { return values.count(label); }
    std::string operator[](const std::string& label) const {
        const auto [first, last] = values.equal_range(label);
        if (first == last) return "<missing>";
        if (std::next(first) != last) return "<repeated>";
        return first->second;
    }
};

Parsed parse(const std::string& report) {
    static const std::regex labelled("([A-Za-z0-9 ]+): (.*)");
    Parsed parsed;
    std::istringstream lines(report);
    std::getline(lines, parsed.heading);
    std::string line;
    if (std::getline(lines, line) && line != "Findings:") parsed.malformed.push_back(line);
    while (std::getline(lines, line) && !line.empty()) {
        if (line.rfind("- ", 0) == 0) {
            parsed.findings.push_back(line.substr(2));
        } else {
            parsed.malformed.push_back(line);
        }
    }
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, labelled)) {
            parsed.values.emplace(m[1], m[2]);
        } else {
            parsed.malformed.push_back(line);
        }
    }
    return parsed;
}

const diagnostics::Process self{4321, "2026-12-18T00:01:02Z"};

// Public, for the table's cases to act on.
class DiagnosticsTest : public StandinTest {
  public:
    using StandinTest::p;
    using StandinTest::runningTap;

    void scroll(const StandinDevice& device, int times) {
        for (int i = 0; i < times; ++i) {
            post(scrollEvent(device, 3, 1));
            p.time.advance(0.25);
        }
    }
    std::string running() {
        return diagnostics::runningReport(ScrollTap::shared(), Prefs::shared(), p.services(), self);
    }
};

struct ReportCase {
    const char* name;
    // Brings the stand-ins to the state and returns the report of it.
    std::function<std::string(DiagnosticsTest&)> report;
    std::map<std::string, std::string> expected;
    std::vector<std::string> absent;
    std::vector<std::string> findings;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportTable : public DiagnosticsTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTable, ReportsTheState) {
    const ReportCase& c = GetParam();
    const Parsed report = parse(c.report(*this));
    EXPECT_EQ(report.heading, "Flipwright diagnostics");
    EXPECT_TRUE(report.malformed.empty()) << report.malformed.front();
    for (const auto& [label, value] : c.expected)
        EXPECT_EQ(report[label], value) << label;
    for (const std::string& label : c.absent)
        EXPECT_EQ(report.count(label), 0u) << label;
    if (!c.findings.empty()) {
        EXPECT_EQ(report.findings, c.findings);
    }
}

const ReportCase reportCases[] = {
    {.name = "NoCopyRunning",
     .report =
         [](DiagnosticsTest& t) {
             // Every value differs from its default, so each is read rather than assumed.
             t.p.accessibility.trusted = true;
             t.p.defaults.setBool(Prefs::mouseNaturalChoice.key, true);
             t.p.loginItems.state = platform::LoginItemStatus::requiresApproval;
             t.p.globalPreferences.set(
                 std::string(platform::GlobalPreferences::naturalScrollingKey), false);
             t.p.workspace.launch("com.example.Editor", "Editor");
             t.p.workspace.launch("com.lujjjh.LinearMouse", "Wheel Helper");
             std::string text = diagnostics::standaloneReport(t.p.services());
             EXPECT_EQ(t.p.eventTap.tapsCreated(), 0);
             return text;
         },
     .expected = {{"running copy", "none"},
                  {"version", "1.0.0"},
                  {"bundle", "/Applications/Flipwright.app"},
                  {"preference flipping on", "yes"},
                  {"preference mouse scrolls naturally", "yes"},
                  {"login item", "requires approval"},
                  {"accessibility trusted", "yes"},
                  {"system natural scrolling", "no"},
                  {"conflicts", "1"},
                  {"conflict 1 id", "com.lujjjh.LinearMouse"},
                  {"conflict 1 name", "Wheel Helper"}},
     .absent = {"pid", "tap created", "senders", "changes", "trackpad events"},
     .findings = {"No copy of Flipwright is running: nothing is flipped.",
                  "Wheel Helper is running too; two scroll utilities cancel each other out."}},
    {.name = "Untrusted",
     .report =
         [](DiagnosticsTest& t) {
             t.p.time.advance(3.0);
             return t.running();
         },
     .expected = {{"running copy", "yes"},
                  {"pid", "4321"},
                  {"started", "2026-12-18T00:01:02Z"},
                  {"uptime", "1003.000"},
                  {"accessibility trusted", "no"},
                  {"tap created", "no"},
                  {"tap enabled", "no"},
                  {"tap last disabled at uptime", "never"},
                  {"login item", "not registered"},
                  {"senders", "0"},
                  {"changes", "0"},
                  {"conflicts", "0"}},
     .findings = {"Accessibility access is missing: nothing is flipped.",
                  "No scroll has been seen since it started."}},
    {.name = "AccessWithdrawn",
     .report =
         [](DiagnosticsTest& t) {
             addToRegistry(t.p.registry, usbMouse);
             t.runningTap();
             t.scroll(usbMouse, 2);
             t.p.accessibility.trusted = false;
             return t.running();
         },
     .expected = {{"accessibility trusted", "no"}, {"tap enabled", "yes"}, {"mouse flipped", "2"}},
     .findings = {"Accessibility access is missing: nothing is flipped.",
                  "The event tap still reads as enabled, but without access it gets no events; "
                  "the flips counted below came before access went."}},
    {.name = "TwoSenders",
     .report =
         [](DiagnosticsTest& t) {
             addToRegistry(t.p.registry, builtInTrackpad);
             addToRegistry(t.p.registry, usbMouse);
             t.runningTap();
             t.p.time.advance(10.0);
             t.scroll(builtInTrackpad, 3);  // natural as the system: passed
             t.scroll(usbMouse, 2);         // standard: flipped
             t.scroll(lineWheel, 1);        // no sender: the rules take it for a mouse
             return t.running();
         },
     .expected = {{"accessibility trusted", "yes"},
                  {"tap created", "yes"},
                  {"tap enabled", "yes"},
                  {"senders", "2"},
                  {"sender 1 id", "0x1000000a1"},
                  {"sender 1 kind", "trackpad"},
                  {"sender 1 name", "Trackpad"},
                  {"sender 1 decided by", "touch pad usage"},
                  {"sender 1 class", "IOHIDEventService"},
                  {"sender 1 product", "Internal Touch Surface"},
                  {"sender 1 usage page", "13"},
                  {"sender 1 usage", "5"},
                  {"sender 2 id", "0x1000000b2"},
                  {"sender 2 kind", "mouse"},
                  {"sender 2 name", "Contoso Wheel Mouse"},
                  {"sender 2 decided by", "no sign of a trackpad"},
                  {"sender 2 usage page", "1"},
                  {"sender 2 usage", "2"},
                  {"trackpad events", "3"},
                  {"trackpad flipped", "0"},
                  {"trackpad passed", "3"},
                  {"mouse events", "3"},
                  {"mouse flipped", "3"},
                  {"mouse passed", "0"},
                  {"fallback events", "1"},
                  {"changes", "3"},
                  {"change 1 at uptime", "1010.000 (2 s ago)"},
                  {"change 1 device", "Trackpad"},
                  {"change 1 kind", "trackpad"},
                  {"change 1 flipped", "no"},
                  {"change 2 at uptime", "1010.750 (1 s ago)"},
                  {"change 2 device", "Contoso Wheel Mouse"},
                  {"change 2 flipped", "yes"},
                  {"change 3 at uptime", "1011.250 (0 s ago)"},
                  {"change 3 device", "Mouse"},
                  {"change 3 kind", "mouse"}},
     .absent = {"sender 3 id", "change 4 device"},
     .findings = {"1 scroll event came from no device the system could name; its kind was told "
                  "from the event itself (wheel steps are a mouse's, a gesture with fingers down "
                  "a trackpad's)."}},
    {.name = "DisabledTwice",
     .report =
         [](DiagnosticsTest& t) {
             t.runningTap();
             t.p.time.advance(5.0);
             t.p.eventTap.disable(EventType::tapDisabledByTimeout);
             t.p.time.advance(2.5);
             t.p.eventTap.disable(EventType::tapDisabledByUserInput);
             return t.running();
         },
     .expected = {{"tap created", "yes"},
                  {"tap enabled", "yes"},  // enabled again at each notice
                  {"tap disabled by timeout", "1"},
                  {"tap disabled by user input", "1"},
                  {"tap last disabled at uptime", "1007.500 (0 s ago)"}}},
    {.name = "ConflictRunning",
     .report =
         [](DiagnosticsTest& t) {
             t.runningTap();
             t.p.workspace.launch("com.caldis.Mos", "Other Scroller");
             t.p.workspace.launch(std::nullopt, "No identifier");
             return t.running();
         },
     .expected = {{"conflicts", "1"},
                  {"conflict 1 id", "com.caldis.Mos"},
                  {"conflict 1 name", "Other Scroller"}},
     .absent = {"conflict 2 id"}},
};

INSTANTIATE_TEST_SUITE_P(States, ReportTable, ::testing::ValuesIn(reportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The findings from facts alone, for the states the reports above do not reach.
TEST(Findings, DrawPlainSentencesFromTheFacts) {
    diagnostics::Facts well;
    well.running = true;
    well.trusted = true;
    well.tapCreated = well.tapEnabled = true;
    well.enabled = well.trackpadNatural = well.systemNatural = true;
    well.mouseNatural = false;
    well.events = well.flipped = 12;
    well.senders = 2;
    const struct {
        const char* name;
        std::function<void(diagnostics::Facts&)> change;
        std::vector<std::string> sentences;
    } cases[] = {
        {"all well", [](diagnostics::Facts&) {}, {"Nothing wrong found."}},
        {"switched off",
         [](diagnostics::Facts& f) { f.enabled = false; },
         {"Flipping is switched off: nothing is flipped."}},
        {"both as the system",
         [](diagnostics::Facts& f) { f.mouseNatural = true; },
         {"Trackpads and mice are both set to scroll as the system does, so nothing needs "
          "flipping."}},
        {"no tap while trusted",
         [](diagnostics::Facts& f) { f.tapCreated = f.tapEnabled = false; },
         {"Accessibility access is given, yet the event tap is not installed: nothing is "
          "flipped."}},
        {"a mouse taken for a trackpad by its name",
         [](diagnostics::Facts& f) { f.takenForTrackpadByName = {"Contoso Trackpad Mouse"}; },
         {"'Contoso Trackpad Mouse' is taken for a trackpad because its name says trackpad."}},
        {"trust unknown, nothing to say of it",
         [](diagnostics::Facts& f) { f.trusted.reset(); },
         {"Nothing wrong found."}},
    };
    for (const auto& c : cases) {
        diagnostics::Facts facts = well;
        c.change(facts);
        EXPECT_EQ(diagnostics::findings(facts), c.sentences) << c.name;
    }
}

// Three devices in turn change what is shown on every event, and only the last twenty changes
// are listed; two in turn go back and forth, and those changes are counted on the one before.
TEST_F(DiagnosticsTest, KeepsTheLastTwentyChangesNumberedSinceStartAndCountsTurns) {
    const StandinDevice* devices[] = {&builtInTrackpad, &usbMouse, &travelMouse};
    for (const StandinDevice* device : devices)
        addToRegistry(p.registry, *device);
    runningTap();
    for (int i = 0; i < 25; ++i)
        scroll(*devices[i % 3], 1);
    Parsed report = parse(running());
    EXPECT_EQ(report["changes"], "25");
    EXPECT_EQ(report.count("change 5 device"), 0u);
    EXPECT_EQ(report["change 6 device"], "Contoso Travel Mouse");
    EXPECT_EQ(report["change 6 at uptime"], "1001.250 (5 s ago)");
    EXPECT_EQ(report["change 25 device"], "Trackpad");
    EXPECT_EQ(report["change 25 at uptime"], "1006.000 (0 s ago)");
    EXPECT_EQ(report.count("change 25 turns after"), 0u);
    EXPECT_EQ(report.count("change 26 device"), 0u);

    for (int i = 0; i < 4; ++i)
        scroll(i % 2 == 0 ? usbMouse : builtInTrackpad, 1);
    report = parse(running());
    EXPECT_EQ(report["changes"], "29");
    EXPECT_EQ(report["change 26 device"], "Contoso Wheel Mouse");
    EXPECT_EQ(report["change 26 at uptime"], "1006.250 (1 s ago)");
    EXPECT_EQ(report["change 26 turns after"], "3");
    EXPECT_EQ(report.count("change 27 device"), 0u);
    EXPECT_EQ(report["change 7 device"], "Trackpad");  // still the last twenty records
}

// Names come from devices and other applications: none may start a line of its own.
TEST_F(DiagnosticsTest, ACraftedNameCannotForgeALine) {
    const std::string forged =
        "Evil\nrunning copy: none\r\x1b[2J\xc2\x85pid: 1\xe2\x80\xa8"
        "fake: 1\xff Trackpad";
    p.registry.add(
        0x77,
        {"IOHIDEventService", {{"Product", forged}, {"PrimaryUsagePage", std::int64_t{1}}}, 0});
    ScrollTap& tap = runningTap();
    Event event = scrollEvent(usbMouse, 3, 1);
    event.senderID = 0x77;
    post(event);
    p.workspace.launch("com.pilotmoon.scroll-reverser", forged);
    ASSERT_EQ(tap.conflicts().size(), 1u);

    const std::string text = running();
    const Parsed report = parse(text);
    EXPECT_TRUE(report.malformed.empty()) << report.malformed.front();
    EXPECT_EQ(report["running copy"], "yes");
    EXPECT_EQ(report["pid"], "4321");
    EXPECT_EQ(report.count("fake"), 0u);
    // The mark of the name is still there to read, and it decided the kind.
    EXPECT_EQ(report["sender 1 decided by"], "trackpad in class or product name");
    EXPECT_EQ(report["sender 1 usage"], "none");
    const std::string cleaned = report["sender 1 product"];
    EXPECT_EQ(cleaned.rfind("Evil", 0), 0u) << cleaned;
    EXPECT_NE(cleaned.find(" Trackpad"), std::string::npos) << cleaned;
    EXPECT_EQ(report["conflict 1 name"], cleaned);
    // What a line-splitting script also breaks on: next line, line separator.
    EXPECT_EQ(text.find("\xc2\x85"), std::string::npos);
    EXPECT_EQ(text.find("\xe2\x80\xa8"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// A thousand senders, the last with a name of a megabyte in three-byte characters: the report
// stays within an answer, whole lines of whole characters, with the counts, changes and
// conflicts all there and the newest senders shown.
TEST_F(DiagnosticsTest, ManySendersAndAHugeNameLeaveTheReportWholeAndBounded) {
    constexpr std::uint64_t count = 1000;
    std::string huge;
    while (huge.size() < (1 << 20))
        huge += "\xE2\x80\x94";
    runningTap();
    p.workspace.launch("com.pilotmoon.scroll-reverser", "Reverser");
    for (std::uint64_t i = 1; i <= count; ++i) {
        p.registry.add(0x5000 + i, {"IOHIDEventService",
                                    {{"Product", i == count ? huge : "Mouse " + std::to_string(i)}},
                                    0});
        Event event = scrollEvent(usbMouse, 3, 1);
        event.senderID = 0x5000 + i;
        post(event);
    }

    const std::string text = running();
    EXPECT_LE(text.size(), platform::posix::Instances::maxReportSize);
    EXPECT_EQ(platform::validUTF8(text), text);
    ASSERT_EQ(text.back(), '\n');
    const Parsed report = parse(text);
    EXPECT_TRUE(report.malformed.empty()) << report.malformed.front();
    EXPECT_EQ(report["mouse events"], std::to_string(count));
    EXPECT_EQ(report["conflicts"], "1");
    EXPECT_EQ(report["changes"], std::to_string(count));
    const std::string last = report["change " + std::to_string(count) + " device"];
    EXPECT_LE(last.size(), 1024u + 3) << last.size();
    EXPECT_EQ(last.rfind("\xE2\x80\x94\xE2\x80\x94", 0), 0u);
    EXPECT_EQ(report["senders"], std::to_string(count));
    EXPECT_EQ(report["senders not shown"], std::to_string(count - 100));
    EXPECT_EQ(report["sender " + std::to_string(count) + " name"], last);
    EXPECT_EQ(report["sender " + std::to_string(count - 1) + " name"],
              "Mouse " + std::to_string(count - 1));
    EXPECT_EQ(report.count("sender " + std::to_string(count - 100) + " name"), 0u);
    EXPECT_EQ(report.count("lines left out"), 0u);
}

// A bundle kept in the home, as a download is, must not name the user in the report.
TEST_F(DiagnosticsTest, ABundleInTheHomeNamesNoUser) {
    const char* saved = std::getenv("HOME");
    const std::optional<std::string> before =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* home;
        std::string path;
        const char* shown;
    };
    const Case cases[] = {
        {"/Users/alice", "/Users/alice/Downloads/Flipwright.app", "~/Downloads/Flipwright.app"},
        {"/Users/alice/", "/Users/alice/Flipwright.app", "~/Flipwright.app"},
        // Only the home itself: a neighbour whose name begins the same is left whole.
        {"/Users/al", "/Users/alice/Flipwright.app", "/Users/alice/Flipwright.app"},
        {"/", "/Applications/Flipwright.app", "/Applications/Flipwright.app"},
    };
    for (const Case& c : cases) {
        ::setenv("HOME", c.home, 1);
        p.bundle.path = c.path;
        EXPECT_EQ(parse(diagnostics::standaloneReport(p.services()))["bundle"], c.shown) << c.home;
        EXPECT_EQ(parse(running())["bundle"], c.shown) << c.home;
    }
    if (before) {
        ::setenv("HOME", before->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace

namespace {

TEST_F(DiagnosticsTest, EachDevicesOwnDirectionIsListedAndAnOverrideFound) {
    DeviceChoices& choices = Prefs::shared().devices();
    choices.set({"Contoso Travel Mouse", 0x1234, 2}, false, true, true);
    choices.set({"Same As Its Kind", std::nullopt, std::nullopt}, false, false, false);
    choices.set({"Odd\nPad", std::nullopt, 7}, true, false, false);
    for (const std::string& text :
         {running(), diagnostics::standaloneReport(p.services(), "none")}) {
        const Parsed report = parse(text);
        EXPECT_TRUE(report.malformed.empty()) << report.malformed.front();
        EXPECT_EQ(report["devices with own direction"], "3");
        EXPECT_EQ(report["own direction 3 product"], "Contoso Travel Mouse");
        EXPECT_EQ(report["own direction 3 vendor id"], "4660");
        EXPECT_EQ(report["own direction 3 product id"], "2");
        EXPECT_EQ(report["own direction 3 kind"], "mouse");
        EXPECT_EQ(report["own direction 3 direction"], "natural");
        EXPECT_EQ(report["own direction 3 used"], "yes");
        EXPECT_EQ(report["own direction 2 vendor id"], "none");
        EXPECT_EQ(report["own direction 1 kind"], "trackpad");
    }
    // Only those set otherwise than their kind override it.
    const std::vector<std::string> findings = diagnostics::deviceFindings(Prefs::shared());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0],
              "'Odd\uFFFDPad' is set to standard on its own, where other trackpads "
              "scroll natural.");
    EXPECT_EQ(findings[1],
              "'Contoso Travel Mouse' is set to natural on its own, where other "
              "mice scroll standard.");
}

}  // namespace
