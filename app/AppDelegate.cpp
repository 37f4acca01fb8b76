#include "app/AppDelegate.h"

#include <algorithm>

#include "pipeline/ScrollTap.h"
#include "platform/Platform.h"
#include "settings/SettingsWindow.h"
#include "setup/Setup.h"
#include "setup/SetupModel.h"
#include "setup/SetupWindow.h"

AppDelegate::Calls AppDelegate::Calls::live() {
    return Calls{
        [] { Setup::takeOverFromOtherCopies(); },
        [] { ScrollTap::shared(); },
        [] { return Setup::needs(); },
        [](Step step) { SetupWindow::show(step); },
        [] { SettingsWindow::show(); },
        [] { return platform::current().application->arguments(); },
    };
}

void AppDelegate::applicationDidFinishLaunching() {
    calls_.takeOverFromOtherCopies();
    calls_.startPipeline();
    if (const std::optional<Step> step = calls_.needs()) {
        calls_.showSetupWindow(*step);
        return;
    }
    const std::vector<std::string> arguments = calls_.arguments();
    if (std::find(arguments.begin(), arguments.end(), settingsArgument) != arguments.end()) {
        calls_.showSettingsWindow();
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    calls_.showSettingsWindow();
    return false;
}
