#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/linux/SystemLog.h"
#include "platform/macos/MacCocoaServices.h"
#include "platform/macos/MacEventTap.h"
#include "platform/macos/MacServices.h"

namespace platform::macos {

// The services of the running program on macOS. The application object and the run loop are
// the UI toolkit's, so they are handed in.
struct MacPlatform {
    MacPlatform(Application& application, RunLoop& runLoop, const std::string& logIdent)
        : application(application), runLoop(runLoop), log(logIdent) {}

    Platform services() {
        Platform p;
        p.eventTap = &eventTap;
        p.registry = &registry;
        p.accessibility = &accessibility;
        p.globalPreferences = &globalPreferences;
        p.distributedCenter = &distributedCenter;
        p.defaults = &defaults;
        p.loginItems = &loginItems;
        p.workspace = &workspace;
        p.clock = &clock;
        p.runLoop = &runLoop;
        p.bundle = &bundle;
        p.application = &application;
        p.log = &log;
        p.files = &files;
        p.processes = &processes;
        p.translocation = &translocation;
        p.screens = &screens;
        return p;
    }

    Application& application;
    RunLoop& runLoop;
    linux::SystemLog log;  // syslog reaches the system log here too
    MacEventTap eventTap;
    MacRegistry registry;
    MacAccessibility accessibility;
    MacGlobalPreferences globalPreferences;
    MacDistributedCenter distributedCenter;
    MacDefaults defaults;
    MacLoginItems loginItems;
    MacWorkspace workspace;
    MacClock clock;
    MacBundle bundle;
    MacFiles files;
    MacProcesses processes;
    MacTranslocation translocation;
    MacScreens screens;
};

}  // namespace platform::macos
