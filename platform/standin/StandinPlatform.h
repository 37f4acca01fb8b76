#pragma once

#include "platform/Platform.h"
#include "platform/standin/StandinFiles.h"
#include "platform/standin/StandinProcesses.h"
#include "platform/standin/StandinScreens.h"
#include "platform/standin/Standins.h"
#include "platform/standin/VirtualTime.h"

namespace platform::standin {

// Every stand-in service in one place. `install()` makes them the current platform.
struct StandinPlatform {
    VirtualTime time;
    StandinAccessibility accessibility;
    StandinEventTap eventTap{accessibility};
    StandinRegistry registry;
    StandinGlobalPreferences globalPreferences;
    StandinNotificationCenter distributedCenter;
    StandinDefaults defaults;
    StandinLoginItems loginItems;
    StandinWorkspace workspace;
    StandinBundle bundle;
    StandinApplication application;
    StandinLog log;
    StandinFiles files;
    StandinScreens screens;
    StandinProcesses processes;
    StandinTranslocation translocation;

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
        p.clock = &time;
        p.runLoop = &time;
        p.bundle = &bundle;
        p.application = &application;
        p.log = &log;
        p.files = &files;
        p.screens = &screens;
        p.processes = &processes;
        p.translocation = &translocation;
        return p;
    }
    void install() { platform::install(services()); }
};

}  // namespace platform::standin
