// A settings file with a legal include of each kind and one sideways into setup/.
// The order of these lines is what the check reports.
// clang-format off
#include "settings/SettingsDescription.h"
#include "pipeline/ScrollTap.h"
#include "platform/ui/Toggle.h"
#include <QWidget>
#include "setup/SetupWindow.h"
