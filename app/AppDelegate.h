#pragma once

#include <string_view>

// Reacts to the end of launching and to the user opening the running program again. It holds
// no state of its own; it is also where the settings and setup windows learn how to open each
// other, since neither may know the other.
class AppDelegate {
  public:
    AppDelegate();

    void applicationDidFinishLaunching();
    // Opens the settings window whatever windows are visible; false: the platform does nothing
    // more.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    static constexpr std::string_view settingsArgument = "--settings";
};
