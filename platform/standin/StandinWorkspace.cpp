#include "platform/standin/StandinWorkspace.h"

#include <algorithm>

namespace platform::standin {

bool StandinWorkspace::terminate(const RunningApp& app) {
    terminateRequests.push_back(app.pid);
    if (std::find(refusing.begin(), refusing.end(), app.pid) != refusing.end()) return false;
    const bool running = std::any_of(apps.begin(), apps.end(),
                                     [&](const RunningApp& a) { return a.pid == app.pid; });
    if (running) quit(app.pid);
    return running;
}

RunningApp StandinWorkspace::launch(std::optional<std::string> bundleIdentifier,
                                    std::optional<std::string> name) {
    RunningApp app{nextPid_++, std::move(bundleIdentifier), std::move(name)};
    apps.push_back(app);
    launched_.emit();
    return app;
}

void StandinWorkspace::quit(std::int64_t pid) {
    const auto removed = std::erase_if(apps, [pid](const RunningApp& a) { return a.pid == pid; });
    if (removed) terminated_.emit();
}

}  // namespace platform::standin
