// Renders every card of the setup view, light and dark, into PNG files:
//   setup_screenshots OUTPUT_DIR
// It runs on the stand-in platform, so every state is set up exactly, and needs no display.

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <cstdio>
#include <functional>

#include "pipeline/ScrollTap.h"
#include "platform/standin/StandinPlatform.h"
#include "platform/ui/Symbols.h"
#include "prefs/Prefs.h"
#include "setup/Setup.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"

namespace {

using platform::standin::StandinPlatform;

QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 122, 255));
    return p;
}

QPalette darkPalette() {
    QPalette p = lightPalette();
    p.setColor(QPalette::Window, QColor(38, 38, 40));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(60, 60, 62));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    return p;
}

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
    {"permission", Step::permission, nothing},
    {"permission-waiting", Step::permission,
     [](StandinPlatform&, SetupModel& m) { m.requestPermission(); }},
    {"login", Step::login, nothing},
    {"done", Step::done, nothing},
    {"move-to-permission-sliding", Step::move, [](StandinPlatform&, SetupModel& m) { m.advance(); },
     true},
};

bool render(const State& state, const QPalette& palette, const QString& file) {
    QApplication::setPalette(palette);
    StandinPlatform p;
    p.bundle.path = state.bundlePath;
    p.install();
    bool saved = false;
    {
        std::shared_ptr<SetupModel> model = SetupModel::create(state.start);
        SetupView view(
            model, [] {}, [] {});
        view.show();
        // Wrapped lines settle their heights over a few rounds of layout requests.
        const auto settle = [] {
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
        };
        settle();
        state.setUp(p, *model);
        p.time.runDue();
        if (state.midTransition && view.stage().animation()) {
            ui::SpringAnimation& a = *view.stage().animation();
            a.pause();
            a.setCurrentTime(a.duration() / 8);
        }
        settle();
        saved = view.grab().save(file, "PNG");
    }
    ScrollTap::resetSharedForTesting();
    Prefs::resetSharedForTesting();
    Setup::resetDefaultsForTesting();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(ui::applicationIcon());
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    int failures = 0;
    for (const State& state : states) {
        for (const auto& [suffix, palette] :
             {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
            const QString file = QStringLiteral("%1/setup-%2-%3.png").arg(dir, state.name, suffix);
            if (render(state, palette, file))
                std::printf("%s\n", qPrintable(file));
            else
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
