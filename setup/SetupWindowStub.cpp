#include "setup/SetupWindow.h"

// Until the setup window lands, asking for it shows nothing; launching and reopening still go
// through this call so that the window takes effect where it is wired.
namespace SetupWindow {

void show(Step) {}

}  // namespace SetupWindow
