#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace platform::standin {

// Starts nothing real: it keeps the list of processes started, in order. A tool's effect can be
// given as `onLaunch`, which runs before a waited launch returns.
class StandinProcesses final : public Processes {
  public:
    struct Launch {
        std::string executable;
        std::vector<std::string> arguments;
        bool waited = false;
        bool operator==(const Launch&) const = default;
    };

    std::optional<Error> launchAndWait(const std::string& executable,
                                       const std::vector<std::string>& arguments) override {
        return start({executable, arguments, true});
    }
    std::optional<Error> launchDetached(const std::string& executable,
                                        const std::vector<std::string>& arguments) override {
        return start({executable, arguments, false});
    }

    // Controls.
    std::vector<Launch> launches;   // the processes that started
    std::set<std::string> missing;  // executables that cannot be started
    std::function<void(const Launch&)> onLaunch;

  private:
    std::optional<Error> start(Launch launch) {
        if (missing.contains(launch.executable)) {
            return Error{"The file \"" + launch.executable + "\" doesn't exist."};
        }
        launches.push_back(launch);
        if (onLaunch) onLaunch(launches.back());
        return std::nullopt;
    }
};

}  // namespace platform::standin
