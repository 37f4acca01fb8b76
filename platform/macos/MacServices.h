#pragma once

// The macOS services written against the system's C interfaces.

#include <map>
#include <memory>
#include <string>

#include "platform/Accessibility.h"
#include "platform/DeviceRegistry.h"
#include "platform/GlobalPreferences.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/Processes.h"
#include "platform/Translocation.h"
#include "platform/Value.h"

namespace platform::macos {

// The I/O registry, for the sender of a scroll event.
class MacRegistry final : public DeviceRegistry {
  public:
    Service matchingService(std::uint64_t entryID) override;
    void className(Service service, char (&buffer)[classNameSize]) override;
    std::optional<Value> searchProperty(Service service, std::string_view plane,
                                        std::string_view key, int options) override;
    void release(Service service) override;
};

class MacAccessibility final : public Accessibility {
  public:
    bool isProcessTrusted() override;
    // With `prompt`, the system asks the user to grant access when it is missing; the answer
    // does not wait for the user.
    bool isProcessTrustedWithOptions(bool prompt) override;
};

// The preferences domain shared by all applications, as the system stores it.
class MacGlobalPreferences final : public GlobalPreferences {
  public:
    void synchronize() override;
    std::optional<Value> copyValue(std::string_view key) override;
};

// The distributed notification center. Notifications are delivered on the main run loop.
class MacDistributedCenter final : public NotificationCenter {
  public:
    MacDistributedCenter();
    MacDistributedCenter(const MacDistributedCenter&) = delete;
    MacDistributedCenter& operator=(const MacDistributedCenter&) = delete;
    ~MacDistributedCenter() override;

    Subscription addObserver(std::string_view name, std::function<void()> block) override;
    // Posts `name` to every process of the session, this one included.
    static void post(std::string_view name);

  private:
    struct Observer;
    std::map<Observer*, std::unique_ptr<Observer>> observers_;
};

// Runs the system's own tools with posix_spawn; every argument reaches the tool as it stands.
class MacProcesses final : public Processes {
  public:
    std::optional<Error> launchAndWait(const std::string& executable,
                                       const std::vector<std::string>& arguments) override;
    std::optional<Error> launchDetached(const std::string& executable,
                                        const std::vector<std::string>& arguments) override;
};

// The Security framework's look-up of where a translocated bundle really lives, loaded at run
// time: it is not public.
class MacTranslocation final : public Translocation {
  public:
    std::optional<std::string> originalPath(const std::string& translocatedBundlePath) override;
};

}  // namespace platform::macos
