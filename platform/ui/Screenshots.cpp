#include "platform/ui/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <cstdio>
#include <utility>

#include "platform/ui/Style.h"
#include "platform/ui/Symbols.h"

namespace ui {

int screenshotMain(int argc, char** argv, const char* prefix, int count,
                   const std::function<const char*(int)>& name,
                   const std::function<bool(int, const QString&)>& render) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(applicationIcon());
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        for (const auto& [suffix, palette] :
             {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
            const QString file =
                QStringLiteral("%1/%2-%3-%4.png").arg(dir, prefix, name(i), suffix);
            QApplication::setPalette(palette);
            if (render(i, file))
                std::printf("%s\n", qPrintable(file));
            else
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

void settleLayout() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

}  // namespace ui
