// Draws the pictures of docs/screenshots/:
//   flipwright_screenshots OUTPUT_DIR [NAME...]   saves them as OUTPUT_DIR/<picture>.png
//   flipwright_screenshots --list [NAME...]       prints each picture's name, set and screen
// A NAME is a set (menu, session, settings, setup) or one picture; none means every picture.
// The views are drawn on Qt's offscreen platform; the menu and the session window need a display
// whose system tray hosts the menu-bar item (scripts/screenshots.sh starts one).

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "platform/Product.h"
#include "platform/ui/Symbols.h"

namespace {

std::vector<Picture> everyPicture() {
    std::vector<Picture> all;
    for (std::vector<Picture> set : {programPictures(), settingsPictures(), setupPictures()})
        all.insert(all.end(), set.begin(), set.end());
    return all;
}

// The pictures the names ask for, in the order of the whole list; none for a name that is
// neither a set nor a picture.
std::optional<std::vector<Picture>> select(const std::vector<std::string>& names) {
    std::vector<Picture> all = everyPicture();
    if (names.empty()) return all;
    for (const std::string& name : names) {
        bool known = false;
        for (const Picture& p : all)
            known = known || p.name == name || p.set == name;
        if (!known) {
            std::fprintf(stderr, "flipwright_screenshots: no picture or set called \"%s\".\n",
                         name.c_str());
            return std::nullopt;
        }
    }
    std::vector<Picture> chosen;
    for (const Picture& p : all) {
        for (const std::string& name : names) {
            if (p.name == name || p.set == name) {
                chosen.push_back(p);
                break;
            }
        }
    }
    return chosen;
}

// Takes the pictures one after another in one application on `screen`; 0 when all were saved.
int take(const char* program, const std::vector<Picture>& pictures, Picture::Screen screen,
         const QString& dir) {
    if (pictures.empty()) return 0;
    const bool offscreen = screen == Picture::Screen::offscreen;
    if (offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    QApplication app(argc, argv);
    if (offscreen) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setWindowIcon(platform::ui::applicationIcon());
    } else {
        // As the program itself starts.
        QApplication::setApplicationName(QString::fromUtf8(
            platform::productName.data(), static_cast<qsizetype>(platform::productName.size())));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    QDir().mkpath(dir);
    int failures = 0;
    for (const Picture& picture : pictures) {
        const QString file =
            QStringLiteral("%1/%2.png").arg(dir, QString::fromStdString(picture.name));
        std::optional<bool> saved;
        picture.take(file, [&saved](bool s) { saved = s; });
        while (!saved)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (*saved) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "flipwright_screenshots: no %s taken.\n", picture.name.c_str());
            ++failures;
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool list = !args.empty() && args.front() == "--list";
    if (args.empty() || (!list && args.front().starts_with("-"))) {
        std::fputs(
            "usage: flipwright_screenshots OUTPUT_DIR [NAME...]\n"
            "       flipwright_screenshots --list [NAME...]\n",
            stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(args.front().c_str());
    const std::optional<std::vector<Picture>> chosen =
        select(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!chosen) return 2;

    if (list) {
        for (const Picture& p : *chosen)
            std::printf("%s %s %s\n", p.name.c_str(), p.set.c_str(),
                        p.screen == Picture::Screen::display ? "display" : "offscreen");
        return 0;
    }

    std::vector<Picture> offscreen;
    std::vector<Picture> display;
    for (const Picture& p : *chosen)
        (p.screen == Picture::Screen::display ? display : offscreen).push_back(p);

    // One Qt platform a process: when both are asked for, a child takes the display's pictures.
    int displayStatus = 0;
    if (!display.empty() && !offscreen.empty()) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("flipwright_screenshots: fork");
            return 1;
        }
        if (child == 0) _exit(take(argv[0], display, Picture::Screen::display, dir));
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            displayStatus = 1;
        display.clear();
    }
    const int status = display.empty() ? take(argv[0], offscreen, Picture::Screen::offscreen, dir)
                                       : take(argv[0], display, Picture::Screen::display, dir);
    return status != 0 ? status : displayStatus;
}
