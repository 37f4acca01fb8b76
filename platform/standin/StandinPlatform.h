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
        return Platform{.eventTap = &eventTap,
                        .registry = &registry,
                        .accessibility = &accessibility,
                        .globalPreferences = &globalPreferences,
                        .distributedCenter = &distributedCenter,
                        .defaults = &defaults,
                        .loginItems = &loginItems,
                        .workspace = &workspace,
                        .clock = &time,
                        .runLoop = &time,
                        .bundle = &bundle,
                        .application = &application,
                        .log = &log,
                        .files = &files,
                        .processes = &processes,
                        .translocation = &translocation,
                        .screens = &screens};
    }
    void install() { platform::install(services()); }
};

}  // namespace platform::standin
