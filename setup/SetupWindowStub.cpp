#include "setup/SetupWindow.h"

// Stands in until the setup window is built; the settings view already calls it.
namespace SetupWindow {
void show(Step) {}
}  // namespace SetupWindow
