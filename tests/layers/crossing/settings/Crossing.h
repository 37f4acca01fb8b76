// A settings file with a legal include of each kind and one sideways into setup/.
#include <QWidget>
#include "pipeline/ScrollTap.h"
#include "platform/ui/Widgets.h"
#include "settings/SettingsDescription.h"
#include "setup/SetupWindow.h"
