#pragma once

#include "platform/Services.h"

namespace platform {

class Files;
class Processes;
class Translocation;
class Screens;

// One reference per service. `main` installs the real bundle once before anything else runs;
// each test installs a fresh stand-in bundle. A service that a build does not provide is null.
struct Platform {
    EventTapService* eventTap = nullptr;
    DeviceRegistry* registry = nullptr;
    Accessibility* accessibility = nullptr;
    GlobalPreferences* globalPreferences = nullptr;
    NotificationCenter* distributedCenter = nullptr;
    UserDefaults* defaults = nullptr;
    LoginItems* loginItems = nullptr;
    Workspace* workspace = nullptr;
    Clock* clock = nullptr;
    RunLoop* runLoop = nullptr;
    Bundle* bundle = nullptr;
    Application* application = nullptr;
    Log* log = nullptr;
    Files* files = nullptr;
    Processes* processes = nullptr;
    Translocation* translocation = nullptr;
    Screens* screens = nullptr;
};

void install(const Platform& services);
const Platform& current();

}  // namespace platform
