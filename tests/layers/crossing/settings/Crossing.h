// A settings file with a legal include of each kind and one sideways into setup/.
#include "settings/SettingsDescription.h"
#include "pipeline/ScrollTap.h"
#include "platform/ui/Widgets.h"
#include <QWidget>
#include "setup/SetupWindow.h"
