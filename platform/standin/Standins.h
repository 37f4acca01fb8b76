#pragma once

// In-memory stand-ins for the services only macOS has. Each keeps real state and offers the
// controls a test or the stand-in session needs to act as the hardware and the user.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/DeviceRegistry.h"
#include "platform/Event.h"
#include "platform/EventTapService.h"
#include "platform/GlobalPreferences.h"
#include "platform/Log.h"
#include "platform/LoginItems.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/Product.h"
#include "platform/UserDefaults.h"
#include "platform/Value.h"
#include "platform/Workspace.h"

namespace platform::standin {

class StandinAccessibility final : public Accessibility {
  public:
    bool isProcessTrusted() override { return trusted; }
    bool isProcessTrustedWithOptions(bool prompt) override {
        if (prompt) ++prompts;
        return trusted;
    }
    bool trusted = false;
    int prompts = 0;
};

// The session tap: one tap at most is delivered to, while it is enabled and in the run loop.
class StandinEventTap final : public EventTapService {
  public:
    explicit StandinEventTap(Accessibility& trust) : trust_(trust) {}
    ~StandinEventTap() override;

    TapPort* createTap(int location, int placement, int options, std::uint64_t eventMask,
                       TapCallback callback, void* userInfo) override;
    void addToMainRunLoop(TapPort* port) override;
    void enable(TapPort* port, bool enabled) override;
    std::optional<int> touchesMatching(const Event& event, std::uint32_t phaseMask) override;

    // Controls.
    // Hands `event` to the tap as the window server would; returns what goes on to applications
    // (the same event when no tap sees it).
    Event* post(std::uint32_t type, Event& event);
    // The system disables the tap and tells it so with the given disabled type.
    void disable(std::uint32_t disabledType);
    bool failCreation = false;
    int tapsCreated() const { return static_cast<int>(ports_.size()); }
    bool tapEnabled() const;
    const TapPort* installed() const;

  private:
    Accessibility& trust_;
    std::vector<TapPort*> ports_;
};

// The I/O registry: entries with a class name, properties and an optional parent.
class StandinRegistry final : public DeviceRegistry {
  public:
    struct Entry {
        std::string className;
        std::map<std::string, Value, std::less<>> properties;
        std::uint64_t parent = 0;
    };

    Service matchingService(std::uint64_t entryID) override;
    void className(Service service, char (&buffer)[classNameSize]) override;
    std::optional<Value> searchProperty(Service service, std::string_view plane,
                                        std::string_view key, int options) override;
    void release(Service service) override;

    // Controls.
    void add(std::uint64_t id, Entry entry) { entries_[id] = std::move(entry); }
    void remove(std::uint64_t id) { entries_.erase(id); }
    int lookups = 0;
    int openHandles() const { return static_cast<int>(handles_.size()); }

  private:
    std::map<std::uint64_t, Entry> entries_;
    std::map<Service, std::uint64_t> handles_;
    Service nextHandle_ = 1;
};

class StandinNotificationCenter final : public NotificationCenter {
  public:
    Subscription addObserver(std::string_view name, std::function<void()> block) override;
    void post(std::string_view name);

  private:
    std::map<std::string, Signal, std::less<>> signals_;
};

// The preferences domain shared by all applications.
class StandinGlobalPreferences final : public GlobalPreferences {
  public:
    void synchronize() override { ++synchronizations; }
    std::optional<Value> copyValue(std::string_view key) override;
    // Controls.
    void set(const std::string& key, std::optional<Value> value);
    int synchronizations = 0;

  private:
    std::map<std::string, Value, std::less<>> values_;
};

class StandinDefaults final : public UserDefaults {
  public:
    void registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) override;
    std::optional<Value> objectForKey(std::string_view key) override;
    void setBool(std::string_view key, bool value) override;

    // Controls: the stored (persistent) domain, as the defaults file would hold it.
    std::map<std::string, Value, std::less<>> stored;
    std::vector<std::string> registrationOrder;
    int writes = 0;

  private:
    std::map<std::string, Value, std::less<>> registered_;
};

class StandinLoginItems final : public LoginItems {
  public:
    LoginItemStatus status() override { return state; }
    std::optional<Error> registerApp() override;
    std::optional<Error> unregisterApp() override;

    // Controls.
    LoginItemStatus state = LoginItemStatus::notRegistered;
    bool needsApproval = false;  // registering then leaves the item awaiting approval
    std::optional<Error> failWith;
    int calls = 0;
};

class StandinWorkspace final : public Workspace {
  public:
    std::vector<RunningApp> runningApplications() override { return apps; }
    bool terminate(const RunningApp& app) override;
    Subscription onDidLaunch(std::function<void()> block) override {
        return launched_.subscribe(std::move(block));
    }
    Subscription onDidTerminate(std::function<void()> block) override {
        return terminated_.subscribe(std::move(block));
    }
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::int64_t currentProcessIdentifier() override { return selfPid; }

    // Controls.
    RunningApp launch(std::optional<std::string> bundleIdentifier,
                      std::optional<std::string> name = std::nullopt);
    void quit(std::int64_t pid);
    std::vector<RunningApp> apps;
    std::vector<std::int64_t> terminateRequests;
    std::vector<std::int64_t> refusing;  // pids that ignore quit requests
    std::vector<std::string> opened;
    std::int64_t selfPid = 100;

  private:
    Signal launched_;
    Signal terminated_;
    std::int64_t nextPid_ = 500;
};

class StandinBundle final : public Bundle {
  public:
    std::string bundlePath() override { return path; }
    std::optional<std::string> bundleIdentifier() override { return identifier; }
    std::optional<std::string> infoString(std::string_view key) override;

    std::string path = "/Applications/Flipwright.app";
    std::optional<std::string> identifier = std::string(::bundleIdentifier);
    std::map<std::string, std::string, std::less<>> info{{"CFBundleShortVersionString", "1.0.0"}};
};

class StandinApplication final : public Application {
  public:
    void terminate() override { ++terminations; }
    void activateIgnoringOtherApps() override { ++activations; }
    std::vector<std::string> arguments() override { return args; }
    int terminations = 0;
    int activations = 0;
    std::vector<std::string> args{"/Applications/Flipwright.app/Contents/MacOS/Flipwright"};
};

class StandinLog final : public Log {
  public:
    void line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

}  // namespace platform::standin
