#include "app/AppDelegate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pipeline/ScrollTap.h"
#include "platform/Platform.h"
#include "settings/SettingsWindow.h"
#include "setup/Setup.h"
#include "setup/SetupWindow.h"

AppDelegate::AppDelegate() {
    SettingsWindow::setFixPermission([] { SetupWindow::show(Step::permission); });
    SetupWindow::setShowSettings([] { SettingsWindow::show(); });
}

void AppDelegate::applicationDidFinishLaunching() {
    Setup::takeOverFromOtherCopies();
    ScrollTap::shared();  // starts the pipeline
    if (const std::optional<Step> step = Setup::needs()) {
        SetupWindow::show(*step);
        return;
    }
    const std::vector<std::string> arguments = platform::current().application->arguments();
    if (std::find(arguments.begin(), arguments.end(), settingsArgument) != arguments.end()) {
        SettingsWindow::show();
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    SettingsWindow::show();
    return false;
}
