#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Processes.h"

namespace platform::linux {

// Starts processes with fork and exec, each argument as it stands. The macOS tools the program
// runs do not exist on this system (and a Linux file at one of their paths would be another tool
// altogether), so their paths always stand for our stand-in tools in `toolDirectory`.
class LinuxProcesses final : public Processes {
  public:
    // `environment` is added for every child; tests use it to point the stand-in tools at a
    // temporary root and state file.
    explicit LinuxProcesses(std::string toolDirectory,
                            std::vector<std::pair<std::string, std::string>> environment = {});

    std::optional<Error> launchAndWait(const std::string& executable,
                                       const std::vector<std::string>& arguments) override;
    std::optional<Error> launchDetached(const std::string& executable,
                                        const std::vector<std::string>& arguments) override;

    // The fixed folder of the stand-in tools, outside every bundle, so that they are there also
    // after the running bundle has been moved to the Trash.
    static std::string defaultToolDirectory();
    // What actually runs for a request: the stand-in for a macOS tool; for a shell command line
    // the program knows, its Linux text with the stand-ins it uses appended as positional
    // parameters. Arguments are never edited, and no path is ever put into command text.
    std::pair<std::string, std::vector<std::string>> resolve(
        const std::string& executable, const std::vector<std::string>& arguments) const;

  private:
    std::optional<Error> start(const std::string& executable,
                               const std::vector<std::string>& arguments, bool wait);

    std::map<std::string, std::string> tools_;  // macOS tool path to stand-in path
    std::vector<std::pair<std::string, std::string>> environment_;
};

}  // namespace platform::linux
