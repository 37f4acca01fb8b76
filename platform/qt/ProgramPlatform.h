#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/linux/Linux.h"
#include "platform/qt/Instances.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/RuntimeWorkspace.h"
#include "platform/qt/StandinSession.h"
#include "platform/standin/Standins.h"

namespace platform::qt {

// The services of the running program on this machine: Qt's and Linux's where they exist, the
// stand-in session for what only macOS has. Needs the application object to exist.
struct ProgramPlatform {
    ProgramPlatform(std::vector<std::string> arguments, const std::string& executablePath);

    Platform services();

    FileBundle bundle;
    QtApplication application;
    SettingsDefaults defaults;
    EventLoopRunLoop runLoop;
    os::BootClock clock;
    os::SystemLog log;
    // Registering with a login session is work still to come; until then the login item
    // lives in memory.
    standin::StandinLoginItems loginItems;
    StandinSession session;
    std::unique_ptr<Instances> instances;  // null without a private runtime directory
    std::unique_ptr<RuntimeWorkspace> workspace;
};

}  // namespace platform::qt
