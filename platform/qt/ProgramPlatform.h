#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Product.h"
#include "platform/linux/BootClock.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/XdgLoginItems.h"
#include "platform/posix/SystemLog.h"
#include "platform/qt/EventLoopRunLoop.h"
#include "platform/qt/FileBundle.h"
#include "platform/qt/Instances.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtScreens.h"
#include "platform/qt/RuntimeWorkspace.h"
#include "platform/qt/SettingsDefaults.h"
#include "platform/session/SessionServices.h"
#include "platform/standin/StandinTranslocation.h"

namespace platform::qt {

// The services of the running program on this machine: Qt's and Linux's where they exist, the
// stand-in session for what only macOS has. Needs the application object to exist.
struct ProgramPlatform {
    // A process that only asks the copies (the diagnostics command) makes no runtime folder.
    enum class RuntimeFolder { make, findOnly };
    ProgramPlatform(std::vector<std::string> arguments, const std::string& executablePath,
                    RuntimeFolder runtimeFolder = RuntimeFolder::make);

    Platform services();

    FileBundle bundle;
    QtApplication application;
    SettingsDefaults defaults;
    EventLoopRunLoop runLoop;
    linux::BootClock clock;
    posix::SystemLog log{std::string(productName)};
    linux::XdgLoginItems loginItems;
    session::SessionServices session;
    std::unique_ptr<Instances> instances;  // null without a private runtime directory
    std::unique_ptr<RuntimeWorkspace> workspace;
    linux::LinuxFiles files;
    linux::LinuxProcesses processes;
    // This system never runs a bundle from a translocated copy.
    standin::StandinTranslocation translocation;
    QtScreens screens;
};

}  // namespace platform::qt
