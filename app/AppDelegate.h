#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/Step.h"

// Reacts to the end of launching and to the user opening the running program again. It holds
// no state; what it calls goes through `Calls`, which tests replace to see the order.
class AppDelegate {
  public:
    struct Calls {
        std::function<void()> takeOverFromOtherCopies;
        std::function<void()> startPipeline;  // uses the shared scroll tap, creating it
        std::function<std::optional<Step>()> needs;
        std::function<void(Step)> showSetupWindow;
        std::function<void()> showSettingsWindow;
        std::function<std::vector<std::string>()> arguments;

        // The real operations over the installed platform.
        static Calls live();
    };

    explicit AppDelegate(Calls calls = Calls::live()) : calls_(std::move(calls)) {}

    void applicationDidFinishLaunching();
    // Opens the settings window whatever windows are visible; false: the platform does nothing
    // more.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    static constexpr std::string_view settingsArgument = "--settings";

  private:
    Calls calls_;
};
