// Renders the settings view in the states worth showing, light and dark, into PNG files:
//   settings_screenshots OUTPUT_DIR
// It runs on the stand-in platform, so every state is set up exactly, and needs no display.

#include <QApplication>
#include <functional>

#include "pipeline/ScrollTap.h"
#include "platform/standin/Devices.h"
#include "platform/standin/StandinPlatform.h"
#include "platform/ui/Screenshots.h"
#include "prefs/Prefs.h"
#include "settings/SettingsView.h"

namespace {

using namespace platform::standin;

void scroll(StandinPlatform& p, const StandinDevice& device) {
    platform::Event e = scrollEvent(device, 1, 0);
    p.eventTap.post(platform::EventType::scrollWheel, e);
}

struct State {
    const char* name;
    std::function<void(StandinPlatform&)> setUp;
};

// Order matters within a setup: trust is granted before ScrollTap::shared() is first called, and
// scrolling comes last. "waiting" stops before the scroll, while "not-running" never sets trust.
const State states[] = {
    {"not-running", [](StandinPlatform&) { ScrollTap::shared(); }},
    {"waiting",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         ScrollTap::shared();
     }},
    {"flipped-mouse",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         ScrollTap::shared();
         scroll(p, usbMouse);
     }},
    {"trackpad-passed-through",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         ScrollTap::shared();
         scroll(p, builtInTrackpad);
     }},
    {"paused",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         ScrollTap::shared();
         // Switched off before the event is posted, so the scroll already meets the disabled
         // preference.
         Prefs::shared().setEnabled(false);
         scroll(p, usbMouse);
     }},
    {"conflict",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         // The other program is running before the tap is first created.
         p.workspace.launch("com.caldis.Mos", "Mos");
         ScrollTap::shared();
         scroll(p, usbMouse);
     }},
    {"permission-missing",
     [](StandinPlatform& p) {
         // Access withdrawn after the tap was installed: the tap keeps running.
         p.accessibility.trusted = true;
         ScrollTap::shared();
         scroll(p, usbMouse);
         p.accessibility.trusted = false;
     }},
};

bool render(const State& state, const QString& file) {
    StandinPlatform p;
    addToRegistry(p.registry, builtInTrackpad);
    addToRegistry(p.registry, usbMouse);
    // Must precede setUp and the view, because SettingsView reads platform::current() in its
    // constructor.
    p.install();
    state.setUp(p);
    bool saved = false;
    {
        // The inner scope destroys the view before the shared ScrollTap and Prefs it subscribes to
        // are reset. Those resets let the next state start from fresh objects.
        SettingsView view;
        view.show();
        p.time.runDue();
        ui::settleLayout();
        saved = view.grab().save(file, "PNG");
    }
    ScrollTap::resetSharedForTesting();
    Prefs::resetSharedForTesting();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    return ui::screenshotMain(
        argc, argv, "settings", static_cast<int>(std::size(states)),
        [](int i) { return states[i].name; },
        [](int i, const QString& file) { return render(states[i], file); });
}
