// Renders the settings view in the states worth showing, light and dark, into PNG files:
//   settings_screenshots OUTPUT_DIR
// It runs on the stand-in platform, so every state is set up exactly, and needs no display.

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <cstdio>
#include <functional>

#include "pipeline/ScrollTap.h"
#include "platform/standin/Devices.h"
#include "platform/standin/StandinPlatform.h"
#include "platform/ui/Symbols.h"
#include "prefs/Prefs.h"
#include "settings/SettingsView.h"

namespace {

using namespace platform::standin;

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

void scroll(StandinPlatform& p, const StandinDevice& device) {
    platform::Event e = scrollEvent(device, 1, 0);
    p.eventTap.post(platform::EventType::scrollWheel, e);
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

bool render(const State& state, const QPalette& palette, const QString& file) {
    QApplication::setPalette(palette);
    StandinPlatform p;
    addToRegistry(p.registry, builtInTrackpad);
    addToRegistry(p.registry, usbMouse);
    p.install();
    state.setUp(p);
    bool saved = false;
    {
        SettingsView view;
        view.show();
        p.time.runDue();
        // Wrapped lines settle their heights over a few rounds of layout requests.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        saved = view.grab().save(file, "PNG");
    }
    ScrollTap::resetSharedForTesting();
    Prefs::resetSharedForTesting();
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
            const QString file =
                QStringLiteral("%1/settings-%2-%3.png").arg(dir, state.name, suffix);
            if (render(state, palette, file))
                std::printf("%s\n", qPrintable(file));
            else
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
