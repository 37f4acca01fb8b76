#pragma once

#include <functional>

namespace platform::macos {

// Makes the shared application object and gives it a delegate of ours that answers the user
// opening the running program again (from the Finder, Spotlight, or Launchpad) with `reopen`,
// told whether any window is visible; its answer goes back to the system (false: nothing more).
// Called before the UI toolkit builds its own delegate, which then hands that question on to
// ours. The delegate stays for the whole process.
void installApplicationDelegate(std::function<bool(bool hasVisibleWindows)> reopen);

}  // namespace platform::macos
