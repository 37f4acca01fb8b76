#include "platform/macos/MacWorkspace.h"

#include "platform/apple/SystemObjC.h"

namespace platform::macos {

namespace {

std::optional<std::string> optionalText(NSString* s) {
    if (s == nil) return std::nullopt;
    return std::string(s.UTF8String);
}

// Delivered on the main queue; ending the subscription removes the observer.
Subscription observe(NSString* name, std::function<void()> block) {
    NSNotificationCenter* center = NSWorkspace.sharedWorkspace.notificationCenter;
    id token = [center addObserverForName:name
                                   object:nil
                                    queue:NSOperationQueue.mainQueue
                               usingBlock:^(NSNotification*) {
                                 block();
                               }];
    return Subscription([center, token] { [center removeObserver:token]; });
}

}  // namespace

std::vector<RunningApp> MacWorkspace::runningApplications() {
    std::vector<RunningApp> apps;
    @autoreleasepool {
        NSArray<NSRunningApplication*>* running = NSWorkspace.sharedWorkspace.runningApplications;
        apps.reserve(running.count);
        for (NSUInteger i = 0; i < running.count; ++i) {
            NSRunningApplication* app = [running objectAtIndex:i];
            NSURL* bundle = app.bundleURL;
            apps.push_back(RunningApp{app.processIdentifier, optionalText(app.bundleIdentifier),
                                      optionalText(app.localizedName),
                                      bundle != nil ? optionalText(bundle.path) : std::nullopt});
        }
    }
    return apps;
}

bool MacWorkspace::terminate(const RunningApp& app) {
    NSRunningApplication* running =
        [NSRunningApplication runningApplicationWithProcessIdentifier:static_cast<pid_t>(app.pid)];
    // Gone already, or another program now: nothing to ask.
    if (running == nil || optionalText(running.bundleIdentifier) != app.bundleIdentifier) {
        return false;
    }
    return [running terminate];
}

Subscription MacWorkspace::onDidLaunch(std::function<void()> block) {
    return observe(NSWorkspaceDidLaunchApplicationNotification, std::move(block));
}

Subscription MacWorkspace::onDidTerminate(std::function<void()> block) {
    return observe(NSWorkspaceDidTerminateApplicationNotification, std::move(block));
}

bool MacWorkspace::openURL(const std::string& url) {
    NSURL* link = [NSURL URLWithString:[NSString stringWithUTF8String:url.c_str()]];
    return link != nil && [NSWorkspace.sharedWorkspace openURL:link];
}

std::int64_t MacWorkspace::currentProcessIdentifier() {
    return NSProcessInfo.processInfo.processIdentifier;
}

}  // namespace platform::macos
