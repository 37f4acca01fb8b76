// Every card of the setup view, on the stand-in platform, so that every state is set up exactly.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "pipeline/ScrollTap.h"
#include "platform/standin/StandinPlatform.h"
#include "platform/ui/Windows.h"
#include "prefs/Prefs.h"
#include "setup/Setup.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"

namespace {

using platform::standin::StandinPlatform;

struct State {
    const char* name;
    Step start;
    std::function<void(StandinPlatform&, SetupModel&)> setUp;
    // Stops the card change early in its slide, to picture the motion.
    bool midTransition = false;
    const char* bundlePath = "/Users/tester/Downloads/Flipwright.app";
};

void nothing(StandinPlatform&, SetupModel&) {}

const State states[] = {
    {"move", Step::move, nothing},
    {"move-translocated", Step::move, nothing, false,
     "/private/var/folders/xy/T/AppTranslocation/1A2B/d/Flipwright.app"},
    // Nothing lies at the bundle path on the stand-in disk, so the copy fails.
    {"move-error", Step::move, [](StandinPlatform&, SetupModel& m) { m.moveToApplications(); }},
    // A long bundle path with no spaces, and one with right-to-left folders and emoji: the
    // error line wraps inside them instead of widening the window.
    {"move-error-hostile-long", Step::move,
     [](StandinPlatform&, SetupModel& m) { m.moveToApplications(); }, false,
     "/Users/tester/Downloads/Flipwright-2024-11-03-build-7f3a9c1e2b4d6f8a0c2e4a6b8d0f2a4c6e8"
     "a0b2c4d6e8f0a2b4c6d8.app"},
    {"move-error-hostile-rtl-emoji", Step::move,
     [](StandinPlatform&, SetupModel& m) { m.moveToApplications(); }, false,
     "/Users/tester/\u05d4\u05d5\u05e8\u05d3\u05d5\u05ea/Flipwright\U0001F680\U0001F680"
     "\U0001F680\U0001F680\u05d2\u05dc\u05d9\u05dc\u05d4\U0001F680\U0001F680\U0001F680"
     "\U0001F680\U0001F680\U0001F680.app"},
    {"permission", Step::permission, nothing},
    {"permission-waiting", Step::permission,
     [](StandinPlatform&, SetupModel& m) { m.requestPermission(); }},
    {"login", Step::login, nothing},
    {"done", Step::done, nothing},
    {"move-to-permission-sliding", Step::move, [](StandinPlatform&, SetupModel& m) { m.advance(); },
     true},
};

bool render(const State& state, const QString& file) {
    StandinPlatform p;
    p.bundle.path = state.bundlePath;
    p.install();
    bool saved = false;
    {
        std::shared_ptr<SetupModel> model = SetupModel::create(state.start);
        SetupView view(
            model, [] {}, [] {});
        view.show();
        platform::ui::settleLayout();
        state.setUp(p, *model);
        p.time.runDue();
        if (state.midTransition && view.stage().animation()) {
            platform::ui::SpringAnimation& a = *view.stage().animation();
            a.pause();
            a.setCurrentTime(a.duration() / 8);
            // The checklist's cross-fades started with the slide; held at the same moment.
            for (int row = 0; row < 3; ++row) {
                QVariantAnimation& fade = view.row(row).fade().animation();
                if (fade.state() == QAbstractAnimation::Stopped) continue;
                fade.pause();
                fade.setCurrentTime(std::min(a.currentTime(), fade.duration()));
            }
        }
        platform::ui::settleLayout();
        saved = view.grab().save(file, "PNG");
    }
    ScrollTap::resetSharedForTesting();
    Prefs::resetSharedForTesting();
    Setup::resetDefaultsForTesting();
    return saved;
}

}  // namespace

std::vector<Picture> setupPictures() {
    return inBothPalettes("setup", states, render);
}
