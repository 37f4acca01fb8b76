#include "app/Diagnostics.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "app/Findings.h"
#include "pipeline/ScrollTap.h"
#include "platform/Product.h"
#include "platform/Utf8.h"
#include "platform/posix/Instances.h"
#include "platform/posix/UserFiles.h"
#include "prefs/Prefs.h"

namespace diagnostics {

namespace {

// The longest value a line shows: a name longer than any device's is cut, at a whole
// character, and marked so.
constexpr std::size_t maxValueSize = 1024;
// The newest senders shown; the rest are only counted.
constexpr std::size_t sendersShown = 100;

// A report is read as UTF-8 text, one value a line.
std::string oneLine(std::string_view text) {
    std::string line = platform::oneLine(platform::validUTF8(text));
    if (line.size() <= maxValueSize) return line;
    std::size_t end = maxValueSize;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    line.resize(end);
    return line + "\xE2\x80\xA6";  // an ellipsis
}

// A bundle in the user's home (Downloads, ~/Applications) would name the user in its path: the
// home is written as "~".
std::string withoutHome(const std::string& path) {
    std::string home = platform::posix::ownHomeFolder().value_or("");
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (home.size() <= 1 || path.size() <= home.size() || path.compare(0, home.size(), home) != 0 ||
        path[home.size()] != '/')
        return path;
    return "~" + path.substr(home.size());
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

std::string seconds(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// A moment of the uptime, and how long before `now` it was: "1278.364 (12 s ago)".
std::string moment(double at, std::optional<double> now) {
    if (!now) return seconds(at);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " (%.0f s ago)", std::max(0.0, *now - at));
    return seconds(at) + buffer;
}

std::optional<double> uptimeOf(const platform::Platform& services) {
    if (services.clock == nullptr) return std::nullopt;
    return services.clock->systemUptime();
}

std::string hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return buffer;
}

std::string orNone(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "none";
}

std::string_view loginItemName(platform::LoginItemStatus status) {
    switch (status) {
        case platform::LoginItemStatus::enabled:
            return "enabled";
        case platform::LoginItemStatus::notRegistered:
            return "not registered";
        case platform::LoginItemStatus::requiresApproval:
            return "requires approval";
        case platform::LoginItemStatus::notFound:
            return "not found";
    }
    return "unknown";
}

std::string_view reasonName(Classifier::Reason reason) {
    switch (reason) {
        case Classifier::Reason::touchPadUsage:
            return "touch pad usage";
        case Classifier::Reason::trackpadInName:
            return "trackpad in class or product name";
        case Classifier::Reason::noTrackpadSign:
            return "no sign of a trackpad";
    }
    return "unknown";
}

// A choice in words, not by its key in the defaults.
std::string_view choiceName(Prefs::Bit bit) {
    switch (bit) {
        case Prefs::enabledBit:
            return "flipping on";
        case Prefs::trackpadNaturalBit:
            return "trackpad scrolls naturally";
        case Prefs::mouseNaturalBit:
            return "mouse scrolls naturally";
        case Prefs::horizontalBit:
            return "sideways flipped too";
    }
    return "unknown";
}

// The lines of a report, each "label: value"; labels are ours, values pass through `oneLine`
// when they come from outside.
class Report {
  public:
    explicit Report(std::optional<double> uptime) : now(uptime) {}
    // What the findings are drawn from, filled in as the lines are written.
    Facts facts;
    // The uptime the report was made at, for "N s ago"; none without a clock.
    const std::optional<double> now;

    // Lines past what an answer may hold are left out whole, and counted in a last line.
    void line(std::string_view label, std::string_view value) {
        if (text_.size() + label.size() + value.size() + 3 > budget) {
            ++leftOut_;
            return;
        }
        text_.append(label).append(": ").append(value).append("\n");
    }
    // A line of a numbered record: "sender 2 kind: mouse".
    void item(std::string_view record, std::uint64_t number, std::string_view label,
              std::string_view value) {
        line(std::string(record) + " " + std::to_string(number) + " " + std::string(label), value);
    }
    // The heading, the findings (a sentence a line after "- ", then a blank line), the lines.
    // Findings past their share of the answer are left out whole too.
    std::string take() {
        std::string out(platform::productName);
        out.append(" diagnostics\nFindings:\n");
        for (const std::string& sentence : diagnostics::findings(facts)) {
            if (out.size() + sentence.size() + 3 > findingsBudget) {
                ++leftOut_;
                continue;
            }
            out.append("- ").append(sentence).append("\n");
        }
        out.append("\n").append(text_);
        if (leftOut_ > 0) out.append("lines left out: ").append(std::to_string(leftOut_) + "\n");
        return out;
    }

  private:
    // The findings' share of an answer, and the lines' share after them, with room kept for the
    // count of what was left out.
    static constexpr std::size_t findingsBudget = platform::posix::Instances::maxReportSize / 8;
    static constexpr std::size_t budget =
        platform::posix::Instances::maxReportSize - findingsBudget - 64;
    std::string text_;
    std::uint64_t leftOut_ = 0;
};

// What either report tells of the product and the system it runs on.
void writeProduct(Report& report, const platform::Platform& services) {
    const auto info = [&](std::string_view key) {
        const std::optional<std::string> value =
            services.bundle != nullptr ? services.bundle->infoString(key) : std::nullopt;
        return value ? oneLine(*value) : std::string("unknown");
    };
    report.line("version", info("CFBundleShortVersionString"));
    report.line("build", info("CFBundleVersion"));
    report.line("bundle", services.bundle != nullptr
                              ? oneLine(withoutHome(services.bundle->bundlePath()))
                              : "unknown");
    utsname system{};
    report.line("system", uname(&system) == 0
                              ? oneLine(std::string(system.sysname) + " " + system.release)
                              : "unknown");
    if (report.now) report.line("uptime", seconds(*report.now));
}

void writeChoices(Report& report, const Prefs& prefs, const platform::Platform& services) {
    for (const Prefs::Choice& choice : Prefs::choices) {
        report.line("preference " + std::string(choiceName(choice.bit)),
                    yesNo(prefs.bits() & choice.bit));
    }
    report.facts.enabled = prefs.enabled();
    report.facts.trackpadNatural = prefs.trackpadNatural();
    report.facts.mouseNatural = prefs.mouseNatural();
    report.line("login item", services.loginItems != nullptr
                                  ? loginItemName(services.loginItems->status())
                                  : "unknown");
    // At most `DeviceChoices::maxDevices`, newest first, as the user defaults keep them.
    const std::vector<DeviceChoices::Choice>& own = prefs.devices().all();
    report.line("devices with own direction", std::to_string(own.size()));
    std::uint64_t number = 0;
    for (const DeviceChoices::Choice& choice : own) {
        ++number;
        report.item("own direction", number, "product", oneLine(choice.identity.product));
        report.item("own direction", number, "vendor id", orNone(choice.identity.vendorID));
        report.item("own direction", number, "product id", orNone(choice.identity.productID));
        report.item("own direction", number, "kind", choice.trackpad ? "trackpad" : "mouse");
        report.item("own direction", number, "direction", choice.natural ? "natural" : "standard");
        report.item("own direction", number, "used", yesNo(choice.used));
    }
    report.facts.ownDirections = deviceFindings(prefs);
}

void writeTrust(Report& report, const platform::Platform& services) {
    if (services.accessibility != nullptr)
        report.facts.trusted = services.accessibility->isProcessTrusted();
    report.line("accessibility trusted",
                report.facts.trusted ? yesNo(*report.facts.trusted) : "unknown");
}

void writeSystemSetting(Report& report, bool natural) {
    report.line("system natural scrolling", yesNo(natural));
    report.facts.systemNatural = natural;
}

void writeConflicts(Report& report, const std::vector<platform::RunningApp>& apps) {
    report.line("conflicts", std::to_string(apps.size()));
    std::uint64_t number = 0;
    for (const platform::RunningApp& app : apps) {
        ++number;
        report.item("conflict", number, "id", oneLine(app.bundleIdentifier.value_or("")));
        report.item("conflict", number, "name", oneLine(app.localizedName.value_or("")));
        report.facts.conflicts.push_back(
            oneLine(app.localizedName.value_or(app.bundleIdentifier.value_or(""))));
    }
}

// The newest senders, after the count of all seen and of those not shown; numbered after those,
// as the changes are.
void writeSenders(Report& report, const Classifier& classifier) {
    const std::vector<Classifier::Sender> kept = classifier.senders();
    const std::size_t shown = std::min(kept.size(), sendersShown);
    report.line("senders", std::to_string(classifier.sendersSeen()));
    report.line("senders not shown", std::to_string(classifier.sendersSeen() - shown));
    report.facts.senders = classifier.sendersSeen();
    std::uint64_t number = classifier.sendersSeen() - shown;
    for (auto it = kept.end() - static_cast<std::ptrdiff_t>(shown); it != kept.end(); ++it) {
        const Classifier::Sender& sender = *it;
        ++number;
        report.item("sender", number, "id", hex(sender.id));
        report.item("sender", number, "kind", rawValue(sender.device->source));
        report.item("sender", number, "name", oneLine(sender.device->name));
        report.item("sender", number, "decided by", reasonName(sender.decidedBy));
        report.item("sender", number, "class", oneLine(sender.className));
        report.item("sender", number, "product",
                    sender.product ? oneLine(*sender.product) : "none");
        report.item("sender", number, "usage page", orNone(sender.usagePage));
        report.item("sender", number, "usage", orNone(sender.usage));
        if (sender.decidedBy == Classifier::Reason::trackpadInName)
            report.facts.takenForTrackpadByName.push_back(oneLine(sender.device->name));
    }
}

void writeCounts(Report& report, const ScrollTap& tap) {
    for (const Source source : {Source::trackpad, Source::mouse}) {
        const ScrollTap::Counts& c = tap.counts(source);
        const std::string kind(rawValue(source));
        report.line(kind + " events", std::to_string(c.flipped + c.passed));
        report.line(kind + " flipped", std::to_string(c.flipped));
        report.line(kind + " passed", std::to_string(c.passed));
        report.facts.events += c.flipped + c.passed;
        report.facts.flipped += c.flipped;
    }
    report.facts.fallbackEvents = tap.classifier().fallbackEvents();
    report.line("fallback events", std::to_string(report.facts.fallbackEvents));
}

void writeChanges(Report& report, const ScrollTap& tap) {
    report.line("changes", std::to_string(tap.changeCount()));
    // Numbered from the first change since start, so a gap shows how many were dropped or went
    // in turn.
    for (const ScrollTap::Change& change : tap.recentChanges()) {
        const std::uint64_t number = change.number;
        report.item("change", number, "at uptime", moment(change.at, report.now));
        report.item("change", number, "device", oneLine(change.device->name));
        report.item("change", number, "kind", rawValue(change.device->source));
        report.item("change", number, "flipped", yesNo(change.flipped));
        // Two devices used at once: the changes back and forth after this one, counted.
        if (change.turns != 0)
            report.item("change", number, "turns after", std::to_string(change.turns));
    }
}

// How the tap fared: access lost, a tap made after an earlier one, and one enabled again after
// a wake or a switch back.
void writeTapHealth(Report& report, const ScrollTap& tap) {
    const auto last = [&](const std::optional<double>& at) {
        return at ? moment(*at, report.now) : "never";
    };
    report.line("tap trust lost", std::to_string(tap.trustLost()));
    report.line("tap trust last lost at uptime", last(tap.lastTrustLostAt()));
    report.line("tap made anew", std::to_string(tap.tapsMadeAnew()));
    report.line("tap last made anew at uptime", last(tap.lastMadeAnewAt()));
    // The report's labels are letters, digits and spaces: "enabled again" for a re-enable.
    report.line("tap enabled again after wake", std::to_string(tap.reenabledAfterWake()));
    report.line("tap last enabled again after wake at uptime",
                last(tap.lastReenabledAfterWakeAt()));
}

// How long ago, in whole seconds under two minutes and in whole minutes after.
std::string ago(double now, double then) {
    const double elapsed = std::max(0.0, now - then);
    if (elapsed < 120.0) return std::to_string(static_cast<long long>(elapsed)) + " s ago";
    return std::to_string(static_cast<long long>(elapsed / 60.0)) + " min ago";
}

}  // namespace

std::vector<std::string> tapFindings(const ScrollTap& tap, double now) {
    std::vector<std::string> findings;
    if (const std::optional<double> lost = tap.lastTrustLostAt()) {
        findings.push_back(
            "Access was revoked " + ago(now, *lost) +
            (tap.lastTrustLossSeenAtOnce()
                 ? "; the tap was removed so scrolling was never held up."
                 : "; the tap was removed at the next look, so scrolling may have been held up "
                   "until then."));
    }
    if (const std::optional<double> made = tap.lastMadeAnewAt()) {
        findings.push_back("A new tap was made " + ago(now, *made) +
                           ", after access came back or the system dropped the old one.");
    }
    if (const std::optional<double> again = tap.lastReenabledAfterWakeAt()) {
        findings.push_back("After a wake or a user switch " + ago(now, *again) +
                           ", the tap was found disabled and was enabled again.");
    }
    return findings;
}

std::vector<std::string> deviceFindings(const Prefs& prefs) {
    std::vector<std::string> findings;
    for (const DeviceChoices::Choice& choice : prefs.devices().all()) {
        const bool kind = choice.trackpad ? prefs.trackpadNatural() : prefs.mouseNatural();
        if (choice.natural == kind) continue;
        const std::string name = choice.identity.product.empty()
                                     ? std::string(choice.trackpad ? "A trackpad" : "A mouse")
                                     : "'" + oneLine(choice.identity.product) + "'";
        findings.push_back(name + " is set to " + (choice.natural ? "natural" : "standard") +
                           " on its own, where other " + (choice.trackpad ? "trackpads" : "mice") +
                           " scroll " + (kind ? "natural" : "standard") + ".");
    }
    return findings;
}

std::string runningReport(ScrollTap& tap, const Prefs& prefs, const platform::Platform& services,
                          const Process& self) {
    Report report(uptimeOf(services));
    report.facts.running = true;
    report.facts.tapCreated = tap.running();
    report.facts.tapEnabled = tap.tapEnabled();
    report.line("running copy", "yes");
    writeProduct(report, services);
    report.line("pid", std::to_string(self.pid));
    report.line("started", oneLine(self.startedAt));
    writeChoices(report, prefs, services);
    writeTrust(report, services);
    report.line("tap created", yesNo(tap.running()));
    report.line("tap enabled", yesNo(tap.tapEnabled()));
    report.line("tap disabled by timeout", std::to_string(tap.disabledByTimeout()));
    report.line("tap disabled by user input", std::to_string(tap.disabledByUserInput()));
    report.line("tap last disabled at uptime",
                tap.lastDisabledAt() ? moment(*tap.lastDisabledAt(), report.now) : "never");
    writeTapHealth(report, tap);
    if (report.now) report.facts.tapHealth = tapFindings(tap, *report.now);
    writeSystemSetting(report, tap.systemNatural());
    // The senders, the one list that can be long, last: whatever is cut, the rest is whole.
    writeCounts(report, tap);
    writeChanges(report, tap);
    writeConflicts(report, tap.conflicts());
    writeSenders(report, tap.classifier());
    return report.take();
}

std::string standaloneReport(const platform::Platform& services, std::string_view runningCopy) {
    Report report(uptimeOf(services));
    report.line("running copy", runningCopy);
    writeProduct(report, services);
    if (services.defaults != nullptr && services.loginItems != nullptr && services.log != nullptr) {
        // A copy of its own, not the shared one: reading the choices needs nothing else.
        const Prefs prefs(*services.defaults, *services.loginItems, *services.log);
        writeChoices(report, prefs, services);
    }
    writeTrust(report, services);
    if (services.globalPreferences != nullptr) {
        writeSystemSetting(report, ScrollTap::systemNaturalSetting(*services.globalPreferences));
    }
    if (services.workspace != nullptr) {
        writeConflicts(report,
                       ScrollTap::conflictsAmong(services.workspace->runningApplications()));
    }
    return report.take();
}

}  // namespace diagnostics
