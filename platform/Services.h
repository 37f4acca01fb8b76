#pragma once

// The services the rest of the program reaches through the installed `Platform`. Each stands for
// the few operations of one macOS service group that the subsystems call, in plain C++ values.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/Observable.h"
#include "platform/Value.h"

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
#include "platform/macos/MacSenderSource.h"
#else
#include "platform/standin/StandinSenders.h"
#endif

namespace platform {

// --- Session event tap -------------------------------------------------------------------------

struct TapPort;  // an installed tap, owned by the service
using TapProxy = void*;
using TapCallback = Event* (*)(TapProxy proxy, std::uint32_t type, Event* event, void* userInfo);

namespace Tap {
inline constexpr int sessionEventTap = 1;
inline constexpr int headInsertEventTap = 0;
inline constexpr int optionDefault = 0;
inline constexpr std::uint64_t maskFor(std::uint32_t type) {
    return std::uint64_t{1} << type;
}
}  // namespace Tap

class EventTapService {
  public:
    virtual ~EventTapService() = default;
    // Null when the tap cannot be created (no Accessibility access, for one).
    virtual TapPort* createTap(int location, int placement, int options, std::uint64_t eventMask,
                               TapCallback callback, void* userInfo) = 0;
    virtual void addToMainRunLoop(TapPort* port) = 0;
    virtual void enable(TapPort* port, bool enabled) = 0;
    // The touches of a gesture event whose phase is in `phaseMask`; none when the event does not
    // convert to an application-level event.
    virtual std::optional<int> touchesMatching(const Event& event, std::uint32_t phaseMask) = 0;
};

// The sender of a scroll event as its low-level input event names it; 0 for none. Chosen at
// compile time with `Event`, so the classifier has one path and no call on it: a
// default-constructed value, cheap to copy, whose `std::uint64_t senderID(const Event&) const`
// allocates nothing. Here the plain event carries its sender. On macOS,
// platform/macos/MacSenderSource.h declares `macos::MacSenderSource`: it calls the two private
// functions (CGEventCopyIOHIDEvent, IOHIDEventGetSenderID), looked up by name once per process
// with dlsym(RTLD_DEFAULT, ...), releases the copied low-level event, and answers 0 when either
// function is missing.
#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
using SenderSource = macos::MacSenderSource;
#else
using SenderSource = standin::StandinSenders;
#endif

// --- Device registry ---------------------------------------------------------------------------

class DeviceRegistry {
  public:
    using Service = std::uint32_t;  // 0: none
    static constexpr int classNameSize = 128;

    virtual ~DeviceRegistry() = default;
    virtual Service matchingService(std::uint64_t entryID) = 0;
    // Writes the class name into `buffer`, zero-terminated, cut to fit.
    virtual void className(Service service, char (&buffer)[classNameSize]) = 0;
    // Looks `key` up on the entry and, with the recursive and parents options (3), its parents.
    virtual std::optional<Value> searchProperty(Service service, std::string_view plane,
                                                std::string_view key, int options) = 0;
    virtual void release(Service service) = 0;
};

// --- Accessibility -----------------------------------------------------------------------------

class Accessibility {
  public:
    virtual ~Accessibility() = default;
    virtual bool isProcessTrusted() = 0;
    virtual bool isProcessTrustedWithOptions(bool prompt) = 0;
};

// --- Global preferences and distributed notifications -----------------------------------------

class GlobalPreferences {
  public:
    // The global natural-scrolling preference, and the distributed notification of its change.
    static constexpr std::string_view naturalScrollingKey = "com.apple.swipescrolldirection";
    static constexpr std::string_view naturalScrollingChanged =
        "SwipeScrollDirectionDidChangeNotification";

    virtual ~GlobalPreferences() = default;
    virtual void synchronize() = 0;
    virtual std::optional<Value> copyValue(std::string_view key) = 0;
};

class NotificationCenter {
  public:
    virtual ~NotificationCenter() = default;
    [[nodiscard]] virtual Subscription addObserver(std::string_view name,
                                                   std::function<void()> block) = 0;
};

// --- User defaults -----------------------------------------------------------------------------

class UserDefaults {
  public:
    virtual ~UserDefaults() = default;
    // Registration-domain values: they answer reads of keys never set and are never stored.
    virtual void registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) = 0;
    virtual std::optional<Value> objectForKey(std::string_view key) = 0;
    virtual void setBool(std::string_view key, bool value) = 0;

    bool boolForKey(std::string_view key) {
        const std::optional<Value> value = objectForKey(key);
        return value && boolValue(*value);
    }
};

// --- Login item --------------------------------------------------------------------------------

enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

class LoginItems {
  public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() = 0;
    virtual std::optional<Error> registerApp() = 0;
    virtual std::optional<Error> unregisterApp() = 0;
};

// --- Running applications ----------------------------------------------------------------------

struct RunningApp {
    std::int64_t pid = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundlePath = std::nullopt;  // where its bundle lives, if it has one
    bool operator==(const RunningApp&) const = default;
};

class Workspace {
  public:
    // The link System Settings opens its Accessibility pane with.
    static constexpr std::string_view accessibilitySettingsURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

    virtual ~Workspace() = default;
    virtual std::vector<RunningApp> runningApplications() = 0;
    // A polite quit request; the application may refuse.
    virtual bool terminate(const RunningApp& app) = 0;
    [[nodiscard]] virtual Subscription onDidLaunch(std::function<void()> block) = 0;
    [[nodiscard]] virtual Subscription onDidTerminate(std::function<void()> block) = 0;
    virtual bool openURL(const std::string& url) = 0;
    virtual std::int64_t currentProcessIdentifier() = 0;

    std::vector<RunningApp> runningApplicationsWithBundleIdentifier(const std::string& id) {
        std::vector<RunningApp> apps = runningApplications();
        // An application without an identifier never matches, not even the empty text.
        std::erase_if(apps, [&](const RunningApp& a) { return a.bundleIdentifier != id; });
        return apps;
    }
};

// --- Time --------------------------------------------------------------------------------------

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since boot.
    virtual double systemUptime() = 0;
};

class Timer {
  public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// The main run loop. A scheduled timer is kept by the run loop until it is invalidated.
class RunLoop {
  public:
    virtual ~RunLoop() = default;
    virtual std::shared_ptr<Timer> scheduleRepeating(double seconds,
                                                     std::function<void(Timer&)> block) = 0;
    virtual void dispatchAfter(double seconds, std::function<void()> block) = 0;
};

// --- The running bundle ------------------------------------------------------------------------

class Bundle {
  public:
    virtual ~Bundle() = default;
    virtual std::string bundlePath() = 0;
    virtual std::optional<std::string> bundleIdentifier() = 0;
    // A text entry of the information dictionary; none when missing or not text.
    virtual std::optional<std::string> infoString(std::string_view key) = 0;
};

// --- The application object ---------------------------------------------------------------------

class Application {
  public:
    virtual ~Application() = default;
    virtual void terminate() = 0;
    virtual void activateIgnoringOtherApps() = 0;
    virtual std::vector<std::string> arguments() = 0;
};

// --- System log --------------------------------------------------------------------------------

class Log {
  public:
    virtual ~Log() = default;
    virtual void line(const std::string& text) = 0;
};

}  // namespace platform
