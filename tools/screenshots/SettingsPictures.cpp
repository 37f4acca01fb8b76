// The settings view in the states worth showing, on the stand-in platform, so that every state
// is set up exactly.

#include <functional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "pipeline/ScrollTap.h"
#include "platform/standin/Devices.h"
#include "platform/standin/StandinPlatform.h"
#include "platform/ui/Windows.h"
#include "prefs/Prefs.h"
#include "settings/SettingsView.h"

namespace {

using namespace platform::standin;

void scroll(StandinPlatform& p, const StandinDevice& device) {
    platform::Event e = scrollEvent(device, 1, 0);
    p.eventTap.post(platform::EventType::scrollWheel, e);
}

void hostile(StandinPlatform& p, const std::string& device, const std::vector<std::string>& names) {
    p.accessibility.trusted = true;
    addToRegistry(p.registry, usbMouse, device);
    for (std::size_t i = 0; i < names.size(); ++i)
        p.workspace.launch(std::string(ScrollTap::knownConflicts[i]), names[i]);
    ScrollTap::shared();
    scroll(p, usbMouse);
}

struct State {
    const char* name;
    std::function<void(StandinPlatform&)> setUp;
};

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
         Prefs::shared().setEnabled(false);
         scroll(p, usbMouse);
     }},
    {"conflict",
     [](StandinPlatform& p) {
         p.accessibility.trusted = true;
         p.workspace.launch("com.caldis.Mos", "Other Scroller");
         ScrollTap::shared();
         scroll(p, usbMouse);
     }},
    // Texts from outside at their worst: they wrap or end in an ellipsis, never widen the form.
    {"hostile-long",
     [](StandinPlatform& p) {
         hostile(p, "Contoso Ergonomic Wireless Precision Mouse with Extra Buttons",
                 {"Example Scroll Utility Professional", "Another Wheel Utility Deluxe",
                  "Third Helper Preview"});
     }},
    {"hostile-rtl-emoji",
     [](StandinPlatform& p) {
         hostile(
             p,
             "\U0001F5B1\uFE0F Maus \U0001F42D mit R\u00e4dchen \U0001F3A1\U0001F3A1"
             "\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1\U0001F3A1",
             {"\u0623\u062f\u0627\u0629 \u062a\u0645\u0631\u064a\u0631 \u0623\u062e\u0631\u0649",
              "\u05db\u05dc\u05d9 \u05d2\u05dc\u05d9\u05dc\u05d4 \u05e0\u05d5\u05e1\u05e3",
              "\U0001F504 Scroller"});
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
    p.install();
    state.setUp(p);
    bool saved = false;
    {
        SettingsView view;
        // Where the keyboard starts when the settings window opens.
        view.placeOpeningFocus();
        view.show();
        p.time.runDue();
        platform::ui::settleLayout();
        saved = view.grab().save(file, "PNG");
    }
    ScrollTap::resetSharedForTesting();
    Prefs::resetSharedForTesting();
    return saved;
}

}  // namespace

std::vector<Picture> settingsPictures() {
    return inBothPalettes("settings", states, render);
}
